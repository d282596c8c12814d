// Scenario scripts: any text is parsed or refused with "NAME:LINE: reason"; a parsed script
// runs for a few frames in a headless engine over a small scene and ends or fails cleanly.
#include "engine/backend/backend.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/input/input.h"
#include "engine/script/scenario.h"
#include "fuzz/fuzz_seeds.h"
#include "platform/pref_store.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

using namespace engine;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::quietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 4096) return 0; // a long script only repeats what a short one reaches
    const std::string text(reinterpret_cast<const char*>(data), size);
    auto runner = std::make_unique<ScenarioRunner>();
    std::string error;
    if (!runner->loadText("fuzz.script", text, error)) {
        if (error.rfind("fuzz.script:", 0) != 0) std::abort();
        return 0;
    }
    platform::PrefStore::openInMemory();
    Input::reset();
    {
        Engine engine(std::make_unique<HeadlessBackend>(1.0 / 60.0));
        ScenarioRunner* script = runner.get();
        engine.addSubsystem(std::move(runner));
        SceneDefinition def;
        def.name = "Fuzz";
        def.build = [](Scene& s, const ScenePrepared&) {
            GameObject& root = s.createObject("Root");
            s.createObject("Button", &root.transform());
        };
        engine.loadSceneNow(def);
        for (int i = 0; i < 20 && !engine.quitRequested(); ++i)
            engine.frame();
        if (script->failed() && script->failure().rfind("fuzz.script:", 0) != 0) std::abort();
    }
    Input::reset();
    platform::PrefStore::close();
    return 0;
}
