// The classic screens through the real binary: each scenario script starts from a fresh save
// in its own folder.
#include "support/run_game.h"

#include <gtest/gtest.h>
#include <ostream>
#include <string>

namespace {

// A scenario script and the scene the game opens before the script runs.
struct Scenario {
    const char* script;
    const char* scene;
};

// Failure messages then name the script rather than dump the struct's bytes.
void PrintTo(const Scenario& s, std::ostream* os) {
    *os << s.script;
}

class ClassicScenario : public ::testing::TestWithParam<Scenario> {};

// The script carries the real checks; here only the exit code is judged, with the game's output
// shown when it is not 0. The run is given 120 seconds.
TEST_P(ClassicScenario, RunsToTheEnd) {
    NEED_GAME_BINARY();
    const test::GameRun r =
        test::runHeadless(std::string("--seconds 120 --scene ") + GetParam().scene +
                          " --script '" FLIP_SOURCE_DIR "/tests/scenarios/" + GetParam().script + "'");
    EXPECT_EQ(r.code, 0) << r.output;
}

INSTANTIATE_TEST_SUITE_P(Scripts, ClassicScenario,
                         ::testing::Values(Scenario{"classic_fresh.script", "ClassicMenu"},
                                           Scenario{"classic_purchases.script", "ClassicMenu"},
                                           Scenario{"classic_dealer.script", "ClassicMenu"},
                                           Scenario{"classic_entry.script", "MainMenu"}),
                         [](const ::testing::TestParamInfo<Scenario>& p) {
                             const std::string n = p.param.script;
                             // Test names cannot hold a dot, so the extension is cut:
                             // "classic_fresh.script" becomes "classic_fresh".
                             return n.substr(0, n.find('.'));
                         });

} // namespace
