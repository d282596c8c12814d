// The shipped rides (content/replays, re-recorded by scripts/record-replays) still go exactly
// as recorded: a change to physics, props, bikes or levels that alters a ride shows here,
// with the level and the first physics step that went differently.
#include "support/run_game.h"

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const fs::path kReplays = fs::path(FLIP_SOURCE_DIR) / "content" / "replays";
const fs::path kLevels = fs::path(FLIP_SOURCE_DIR) / "content" / "levels";

// "0-03" for content/levels/0/03.json.
std::set<std::string> shippedLevels() {
    std::set<std::string> out;
    // With an error code, a folder that cannot be opened gives an empty range instead of an
    // exception, so the caller gets an empty set and can report it.
    std::error_code ec;
    for (const auto& mode : fs::directory_iterator(kLevels, ec))
        if (mode.is_directory())
            for (const auto& f : fs::directory_iterator(mode.path(), ec))
                if (f.path().extension() == ".json")
                    out.insert(mode.path().filename().string() + "-" + f.path().stem().string());
    return out;
}

// Returns bare names such as "0-03", the same form shippedLevels builds, so the two lists can be
// compared directly. It also supplies the parameters of ShippedRide.
std::vector<std::string> shippedRides() {
    std::vector<std::string> out;
    std::error_code ec;
    for (const auto& f : fs::directory_iterator(kReplays, ec))
        if (f.path().extension() == ".rpl") out.push_back(f.path().stem().string());
    // Directory order is unspecified; sorting keeps the order of the tests the same on every
    // machine.
    std::sort(out.begin(), out.end());
    return out;
}

// Checks both ways: a level without a ride would go untested, and a ride whose level was removed
// or renamed could not be replayed against it.
TEST(ShippedReplays, EveryShippedLevelHasItsRide) {
    const std::set<std::string> levels = shippedLevels();
    // Stops here when no levels were found, since the first loop would then have nothing to check.
    ASSERT_FALSE(levels.empty());
    const std::vector<std::string> list = shippedRides();
    const std::set<std::string> rides(list.begin(), list.end());
    for (const std::string& l : levels)
        EXPECT_TRUE(rides.count(l)) << "content/replays/" << l << ".rpl is missing (scripts/record-replays)";
    for (const std::string& r : rides)
        EXPECT_TRUE(levels.count(r)) << "content/replays/" << r << ".rpl rides no shipped level";
}

class ShippedRide : public ::testing::TestWithParam<std::string> {};

// The binary replays the file and judges it; the exit code is the verdict and its output becomes
// the failure message.
TEST_P(ShippedRide, GoesAsRecorded) {
    NEED_GAME_BINARY();
    const std::string file = (kReplays / (GetParam() + ".rpl")).string();
    const test::GameRun v = test::runBinary("replay verify '" + file + "'");
    EXPECT_EQ(v.code, 0) << v.output << "(if the change is meant to alter rides: scripts/record-replays)";
}

// The folder is read when the tests are registered, so a new .rpl file gets its own test without a
// change here. Test names may not hold a dash: "0-03" becomes "Level0_03".
INSTANTIATE_TEST_SUITE_P(Levels, ShippedRide, ::testing::ValuesIn(shippedRides()), [](const auto& p) {
    std::string n = "Level" + p.param;
    std::replace(n.begin(), n.end(), '-', '_');
    return n;
});

} // namespace
