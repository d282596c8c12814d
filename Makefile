# The two commands of the README. Both install what is missing first.
JOBS ?= $(shell nproc)
ARGS ?=

.PHONY: run test deps build-release build-ci build-dev clean

deps:
	@bash scripts/install-deps

build-release: deps
	@cmake --preset release >/dev/null
	@cmake --build --preset release -j $(JOBS)

build-ci: deps
	@cmake --preset ci >/dev/null
	@cmake --build --preset ci -j $(JOBS)

build-dev: deps
	@cmake --preset dev >/dev/null
	@cmake --build --preset dev -j $(JOBS)

run: build-release
	./build/release/flipride $(ARGS)

# Tests run under a virtual display so that window and screenshot tests have one.
test: build-ci
	@bash scripts/run-tests build/ci

clean:
	rm -rf build
