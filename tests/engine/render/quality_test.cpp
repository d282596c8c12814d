// Quality levels: names and order, what each one sets, clamping, the --quality option.
#include "engine/backend/backend.h"
#include "engine/core/engine.h"
#include "engine/core/launch.h"
#include "engine/core/log.h"
#include "engine/render/quality.h"
#include "engine/render/quality_probe.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// Checks the table of quality levels, the setter that applies one, the command-line route to that
// setter and the rule that picks a level from measured frame times. The current level is global,
// so a test that changes it holds a guard whose destructor puts the default back, even when an
// ASSERT leaves the test early. The probe test only passes hand-made medians to the picking rule,
// so it holds no guard.
struct QualityGuard {
    ~QualityGuard() { QualitySettings::setQualityLevel(QualitySettings::defaultLevel); }
};

TEST(Quality, LevelsInOrderEachCostingMoreThanTheLast) {
    const std::vector<std::string> expected{"Very Low", "Low", "Medium", "High", "Very High", "Ultra"};
    EXPECT_EQ(QualitySettings::names(), expected);
    const auto& l = QualitySettings::levels();
    for (std::size_t i = 1; i < l.size(); ++i) {
        EXPECT_GE(l[i].renderScale, l[i - 1].renderScale) << l[i].name;
        EXPECT_GE(l[i].msaa, l[i - 1].msaa) << l[i].name;
        EXPECT_GE(l[i].shadows, l[i - 1].shadows) << l[i].name;
        // Strictly greater, unlike the three checks above: neighbouring levels may share a scale,
        // sample count or shadow setting, but never a particle budget.
        EXPECT_GT(l[i].particleBudget, l[i - 1].particleBudget) << l[i].name;
    }
    EXPECT_LT(l.front().renderScale, 1.0f);
    EXPECT_EQ(l.front().shadows, 0);
    EXPECT_GT(l.back().msaa, 0);
}

TEST(Quality, SetAppliesTheLevelAndClampsOutOfRange) {
    QualityGuard guard;
    const struct {
        int asked, applied;
        bool warns;
    } cases[] = {{0, 0, false}, {2, 2, false}, {5, 5, false}, {9, 5, true}, {-1, 0, true}};
    for (const auto& c : cases) {
        // Cleared for each case, or the warning from asking for 9 would still be counted when -1
        // is checked.
        Log::clear();
        // Compared as a difference because the count carries on from case to case. Asking for 9
        // right after 5 leaves level 5 in place, yet must still add one.
        const unsigned changes = QualitySettings::changeCount();
        QualitySettings::setQualityLevel(c.asked);
        EXPECT_EQ(QualitySettings::getQualityLevel(), c.applied) << c.asked;
        EXPECT_EQ(QualitySettings::current().name,
                  QualitySettings::levels()[static_cast<std::size_t>(c.applied)].name);
        EXPECT_EQ(QualitySettings::changeCount(), changes + 1)
            << "setting the same level again still applies it";
        EXPECT_EQ(Log::warningCount() > 0, c.warns) << c.asked;
    }
}

TEST(Quality, CommandLineOptionIsCheckedAndApplied) {
    QualityGuard guard;
    const struct {
        const char* value;
        bool ok;
    } cases[] = {{"0", true}, {"5", true}, {"6", false}, {"high", false}, {"-1", false}, {"", false}};
    // The option is stricter than the setter: 6 and -1 are refused here, not clamped to 5 and 0.
    for (const auto& c : cases) {
        LaunchOptions o;
        std::string error;
        const bool ok = CommandLine::parse({"--quality", c.value}, o, error);
        EXPECT_EQ(ok, c.ok) << c.value << ": " << error;
        if (!ok) {
            EXPECT_NE(error.find("--quality"), std::string::npos) << error;
        }
    }
    LaunchOptions o;
    std::string error;
    ASSERT_TRUE(CommandLine::parse({"--quality", "1"}, o, error));
    // Parsing fills the options; the startup step named "quality" is then run alone to carry the
    // parsed 1 into the settings.
    for (const auto& step : CommandLine::startupSteps())
        if (step.name == "quality") {
            Engine engine;
            step.run(engine, o);
        }
    EXPECT_EQ(QualitySettings::getQualityLevel(), 1);
}

TEST(QualityProbe, KeepsTheHighestLevelBeforeTheFirstThatMissesTheBudget) {
    // Taken as shares of the budget, so the cases hold whatever its value. A median's index is its
    // level.
    const double fits = QualityProbe::budgetMs * 0.5, misses = QualityProbe::budgetMs * 1.5;
    const struct {
        std::vector<double> medians;
        int pick;
    } cases[] = {
        {{}, 0},
        {{misses}, 0},             // nothing fits: the lowest
        {{fits, fits, misses}, 1}, // stops at the first miss
        {{fits, misses, fits}, 0}, // a later fit after a miss does not count
        {{fits, fits, fits, fits, fits, fits}, 5},
        {{fits, QualityProbe::budgetMs}, 1}, // exactly on the budget fits
    };
    for (const auto& c : cases)
        EXPECT_EQ(QualityProbe::pick(c.medians), c.pick) << c.medians.size() << " levels measured";
}

} // namespace
