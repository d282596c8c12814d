// A headless run is a pure function of its inputs: the same script, seed and fresh save give
// the same run, however busy the machine is and however the loading worker is scheduled.
#include "support/run_game.h"

#include <future>
#include <string>
#include <vector>

namespace {

// Figures that measure the machine rather than the run.
bool isWallClockFigure(const std::string& key) {
    return key.rfind("frameMs", 0) == 0 || key.find("wall") != std::string::npos ||
           key.find("Wall") != std::string::npos;
}

nlohmann::json withoutWallClockFigures(nlohmann::json j) {
    if (!j.is_object()) return j;
    nlohmann::json out = nlohmann::json::object();
    for (auto& [key, value] : j.items())
        if (!isWallClockFigure(key)) out[key] = withoutWallClockFigures(value);
    return out;
}

TEST(RepeatableRun, ConsentMenuLevelAndPanelGiveTheSameReportEveryTime) {
    NEED_GAME_BINARY();
    const std::string args =
        "--autopilot --seed 3 --seconds 600 --script '" FLIP_SOURCE_DIR "/tests/scenarios/whole_flow.script'";
    // All three at once, so they compete for the machine and their workers' timings differ.
    std::vector<std::future<test::GameRun>> pending;
    for (int i = 0; i < 3; ++i)
        pending.push_back(std::async(std::launch::async, [&] { return test::runHeadless(args); }));
    std::vector<test::GameRun> runs;
    for (auto& p : pending)
        runs.push_back(p.get());

    for (const auto& r : runs) {
        ASSERT_EQ(r.code, 0) << test::tail(r.output);
        ASSERT_TRUE(r.report.is_object()) << test::tail(r.output);
    }
    const auto& level = runs[0].report.at("level");
    EXPECT_EQ(level.at("panel"), "complete") << "the flow reached the complete panel";
    const nlohmann::json first = withoutWallClockFigures(runs[0].report);
    for (std::size_t i = 1; i < runs.size(); ++i) {
        SCOPED_TRACE("run " + std::to_string(i + 1));
        EXPECT_EQ(withoutWallClockFigures(runs[i].report).dump(2), first.dump(2));
        EXPECT_EQ(runs[i].output, runs[0].output) << "the log differs";
    }
}

} // namespace
