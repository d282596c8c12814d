#pragma once
// A real GL context in a hidden window (under Xvfb in CI), for tests that draw into the
// default framebuffer and read the pixels back.
#include <glm/glm.hpp>
#include <string>
#include <vector>

namespace test {

// Makes a hidden window of `size` with a GL 3.3 core context (OpenGL ES 3.0 with `es`)
// current. Returns why there is none ("" when there is one). One window per size and
// profile is made and kept until the process ends: closing it would unload the GL driver,
// whose own allocations the leak checker would then report from an unknown module.
std::string useHiddenGl(glm::ivec2 size, bool es = false);

// The default framebuffer's pixels, RGBA, origin bottom-left.
struct Pixels {
    glm::ivec2 size{0};
    std::vector<unsigned char> rgba;
    glm::ivec3 at(int x, int y) const;
};
Pixels readPixels(glm::ivec2 size);

// Writes the picture next to the test programs (top row first), for a person to look at.
void savePng(const Pixels& p, const std::string& name);

} // namespace test

// Skips the test when no hidden GL context of this size and profile can be made.
#define NEED_HIDDEN_GL(size, es)                                                                             \
    if (const std::string why_ = test::useHiddenGl(size, es); !why_.empty()) GTEST_SKIP() << why_
