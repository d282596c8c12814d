/*
 * Pins down the spelling and type of the save keys, since a changed name would no longer find
 * values already stored. The tests go from building keys, through telling fail counters apart, to
 * the reverse step of finding a type from a finished key. The last one compares the catalogue with
 * the written save format.
 */
#include "game/progress/save_keys.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>

namespace {

TEST(SaveKeys, ComposedKeysRunNumbersTogether) {
    struct Case {
        std::string got, want;
    };
    // Numbers are joined without a separator: FailCounter(1, 15) is mode 1, level 15, then a fixed
    // 1, giving 1151. olderBikeOwned has no prefix at all, so its key is just the number.
    const Case cases[] = {
        {SaveKeys::FailCounter(0, 5), "FailCounter051"},
        {SaveKeys::FailCounter(1, 5), "FailCounter151"},
        {SaveKeys::FailCounter(1, 15), "FailCounter1151"},
        {SaveKeys::FailCounter(2, 10), "FailCounter2101"},
        {SaveKeys::LevelPassed(0), "LevelPassed0"},
        {SaveKeys::LevelPassed(2), "LevelPassed2"},
        {SaveKeys::FirstRunOf(1), "FirstRun1"},
        {SaveKeys::Speed(0), "Speed0"},
        {SaveKeys::InAirUpgrade(2), "InAirUpgrade2"},
        {SaveKeys::CostOfAir(1), "CostOfAir1"},
        {SaveKeys::CostOfWheel(12), "CostOfWheel12"},
        {SaveKeys::olderBikeOwned(2), "2"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.got, c.want);
}

TEST(SaveKeys, FailCountersOfDifferentModesNeverCollide) {
    // Without separators, keys stay distinct here because the mode is a single digit: 151 is mode
    // 1, level 5, and 1151 is mode 1, level 15. A two-digit mode could make two pairs read the
    // same.
    std::set<std::string> seen;
    // Levels per mode, indexed by mode number.
    const int levelCount[] = {10, 20, 15};
    for (int mode = 0; mode < 3; ++mode)
        for (int level = 1; level <= levelCount[mode]; ++level)
            EXPECT_TRUE(seen.insert(SaveKeys::FailCounter(mode, level)).second) << mode << ":" << level;
}

TEST(SaveKeys, TypeOfKnowsPlainAndComposedKeys) {
    struct Case {
        const char* key;
        std::optional<SaveKeyType> type;
    };
    using T = SaveKeyType;
    // A composed key must be one the builders could produce. Speed01 fails on its leading zero,
    // FailCounter05 lacks the closing 1 and FailCounter052 ends in 2. Speed needs a number,
    // whereas FirstRun is valid with or without one. Case matters, so currency is unknown.
    const Case cases[] = {
        {"Currency", T::Int},
        {"PlayerCar", T::String},
        {"Time", T::String},
        {"SVolume", T::Float},
        {"FirstRun", T::Int},
        {"FirstRun2", T::Int},
        {"Speed1", T::Float},
        {"SpeedUpgrade1", T::Int},
        {"Wheel0", T::Float},
        {"WheelUpgrade0", T::Int},
        {"CostOfAcc3", T::Int},
        {"LevelPassed1", T::Int},
        {"FailCounter1151", T::Int},
        {"Level2", T::Int},
        {"ModeLock2", T::Int},
        {"1", T::Int},
        // Not part of the save format.
        {"currency", std::nullopt},
        {"Speed", std::nullopt},
        {"SpeedX", std::nullopt},
        {"Speed01", std::nullopt},
        {"FailCounter05", std::nullopt},
        {"FailCounter052", std::nullopt},
        {"LevelPassed", std::nullopt},
        {"3", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SaveKeys::typeOf(c.key), c.type) << "key '" << c.key << "'";
}

// The document people use to repair a save must not drift from the code.
TEST(SaveKeys, SaveFormatDocumentListsEveryKey) {
    // The source directory comes from the build, so the test finds the document from any working
    // directory.
    std::ifstream in(std::string(FLIP_SOURCE_DIR) + "/docs/save-format.md");
    ASSERT_TRUE(in) << "docs/save-format.md is missing";
    std::stringstream text;
    text << in.rdbuf();
    const std::string doc = text.str();
    for (const auto& k : SaveKeys::catalogue()) {
        // The match is on exact text, so changed spacing or backquotes in the table fail just like
        // a missing key. A composed key's row also names what is appended to it.
        const std::string row = "| `" + k.name + "`" +
                                (k.composedWith.empty() ? "" : " + " + k.composedWith) + " | " +
                                saveKeyTypeName(k.type) + " |";
        EXPECT_NE(doc.find(row), std::string::npos) << "no row starting " << row;
    }
}

} // namespace
