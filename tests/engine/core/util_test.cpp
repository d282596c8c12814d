// Random ranges and the number and date texts.
#include "engine/core/format.h"
#include "engine/core/random.h"

#include <gtest/gtest.h>
#include <set>

using namespace engine;

TEST(RandomTest, IntegerRangesExcludeTheirMaximumFloatRangesIncludeIt) {
    Random::seed(7);
    std::set<int> seen;
    // With 2000 draws over three values, a value that can come up is practically certain to be
    // seen, and the seed makes the run repeatable.
    for (int i = 0; i < 2000; ++i) seen.insert(Random::range(0, 3));
    EXPECT_EQ(seen, (std::set<int>{0, 1, 2}));
    // An empty range gives back its minimum.
    EXPECT_EQ(Random::range(5, 5), 5);
    for (int i = 0; i < 2000; ++i) {
        const float f = Random::range(1.0f, 2.0f);
        EXPECT_GE(f, 1.0f);
        EXPECT_LE(f, 2.0f);
    }
}

TEST(RandomTest, SameSeedSameSequence) {
    Random::seed(42);
    const int a = Random::range(0, 1000000);
    const float b = Random::value();
    Random::seed(42);
    // The draws must be repeated in the same order, as each one advances the shared sequence.
    EXPECT_EQ(Random::range(0, 1000000), a);
    EXPECT_EQ(Random::value(), b);
}

TEST(FormatTest, TwoDigitCounters) {
    // Halves round away from zero, so 4.5 gives 05 and -2.5 gives -03. Two digits are the minimum,
    // and the sign is not one of them.
    const std::pair<double, const char*> cases[] = {
        {0, "00"}, {7, "07"}, {4.5, "05"}, {4.49, "04"}, {-2.5, "-03"}, {99.5, "100"}, {123, "123"}, {0.5, "01"},
    };
    for (auto [v, want] : cases) EXPECT_EQ(format00(v), want) << v;
}

TEST(FormatTest, DefaultDateTimeTextIsInvariant) {
    EXPECT_EQ(formatDateTime(0), "01/01/1970 00:00:00");
    // After whole days 32703 seconds remain, which is 9 h 5 min 3 s: the text is in UTC.
    EXPECT_EQ(formatDateTime(1798016703), "12/23/2026 09:05:03");
    EXPECT_EQ(formatInt(1500), "1500");
}
