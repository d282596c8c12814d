// flipride: reads the command line, picks a backend, runs the loop.
#include "engine/backend/backend.h"
#include "engine/backend/window_factory.h"
#include "engine/backend/window_size.h"
#include "engine/core/engine.h"
#include "engine/core/launch.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/report.h"
#include "engine/core/user_settings.h"
#include "engine/script/scenario.h"
#include "game/scenes/build_list.h"

#include <charconv>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

using namespace engine;

namespace {

int fail(const std::string& message) {
    std::fprintf(stderr, "flipride: %s\n", message.c_str());
    return 2;
}

// A build index as written on the command line; nothing for words and for numbers too big for
// an int, which then name no scene rather than ending the program.
std::optional<int> buildIndex(const std::string& s) {
    int n = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), n);
    if (s.empty() || ec != std::errc() || end != s.data() + s.size() || n < 0) return std::nullopt;
    return n;
}

// A windowed run's heap is mostly the GL driver's: its shader compiler and draw-state caches
// allocate and free blocks of tens to hundreds of kB while the first frames are drawn. glibc's
// default lets such blocks come from the main heap and keeps what was freed there, so the
// resident set stays at the high-water mark of every passing burst. Blocks from 32 kB up get
// pages of their own, handed back when freed, and the heap's free top goes back from 128 kB.
// Measured: 5 MB less at the peak of a level, frame times unchanged.
void keepHeapSmall() {
#if defined(__GLIBC__)
    mallopt(M_MMAP_THRESHOLD, 32 * 1024);
    mallopt(M_TRIM_THRESHOLD, 128 * 1024);
    mallopt(M_TOP_PAD, 0);
#endif
}

bool isDigits(const std::string& s) {
    return !s.empty() && s.find_first_not_of("0123456789") == std::string::npos;
}

} // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);

    // A subcommand ("flipride prefs list") takes the rest of the line.
    if (!args.empty() && args[0].rfind("--", 0) != 0) {
        const Subcommand* cmd = CommandLine::subcommand(args[0]);
        if (!cmd) return fail("unknown command '" + args[0] + "' (see --help)");
        LaunchOptions common;
        std::vector<std::string> rest;
        std::string error;
        if (!CommandLine::parse({args.begin() + 1, args.end()}, common, error, &rest)) return fail(error);
        if (common.saveDir.empty()) common.saveDir = CommandLine::defaultSaveDir();
        Log::setEchoToStderr(false);
        return cmd->run(rest, common);
    }

    LaunchOptions options;
    std::string error;
    if (!CommandLine::parse(args, options, error)) return fail(error);
    CommandLine::applyLogLevels(options);
    if (options.has("--help")) {
        std::fputs(CommandLine::helpText().c_str(), stdout);
        return 0;
    }
    if (options.has("--version")) {
        std::printf("flipride %s\n", FLIP_VERSION);
        return 0;
    }

    // With --save-dir the settings file lives there too; otherwise in the config folder.
    const std::string settingsPath = UserSettings::defaultPath(options.saveDir);
    if (options.saveDir.empty()) options.saveDir = CommandLine::defaultSaveDir();
    std::error_code ec;
    std::filesystem::create_directories(options.saveDir, ec);
    if (!Log::openFile(options.saveDir + "/flipride.log"))
        Log::warning("Cannot write the log file in " + options.saveDir + "; logging to the terminal only");
    UserSettings::open(settingsPath);
    if (options.seed) Random::seed(*options.seed);

    std::unique_ptr<Backend> backend;
    if (!options.headless) {
        keepHeapSmall();
        if (!WindowFactory::available()) return fail("this build has no window backend; run with --headless");
        backend = WindowFactory::create(options, error);
        if (!backend) return fail(error);
    } else {
        auto headless = std::make_unique<HeadlessBackend>(options.dt);
        headless->setDrawableSize(windowSize(options));
        backend = std::move(headless);
    }
    Engine engine(std::move(backend));

    ScenarioRunner* script = nullptr;
    if (!options.script.empty()) {
        auto runner = std::make_unique<ScenarioRunner>();
        if (!runner->load(options.script, error)) return fail(error);
        script = runner.get();
        engine.addSubsystem(std::move(runner));
    }

    for (const auto& step : CommandLine::startupSteps())
        if (!step.run(engine, options)) return 2;

    // The first scene: --scene, else whatever a startup step chose, else build index 0. It is
    // built before the first frame, so that frame already shows it (an empty frame first would
    // cost a whole frame's drawing and presenting before the player sees anything).
    if (!options.scene.empty()) {
        const auto index = buildIndex(options.scene);
        const SceneDefinition* first = index                     ? SceneRegistry::byIndex(*index)
                                       : isDigits(options.scene) ? nullptr
                                                                 : SceneRegistry::byName(options.scene);
        if (!first) return fail("--scene: '" + options.scene + "' is not in the build list");
        engine.loadSceneNow(*first);
    } else if (engine.activeScene().buildIndex() < 0) {
        if (const SceneDefinition* first = SceneRegistry::byIndex(scenes::kFirstScene))
            engine.loadSceneNow(*first);
    }

    engine.run(options.frames, options.seconds);
    engine.applicationQuit();

    int code = engine.exitCode();
    if (script && script->failed()) {
        std::fprintf(stderr, "%s\n", script->failure().c_str());
        code = 1;
    }
    if (!options.report.empty() && !Report::write(options.report, &error)) {
        std::fprintf(stderr, "flipride: %s\n", error.c_str());
        if (code == 0) code = 2;
    }
    return code;
}
