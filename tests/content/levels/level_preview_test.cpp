// The level buttons' pictures: the course profile follows the surfaces and props of the file.
#include "content/levels/level_preview.h"

#include <gtest/gtest.h>

using namespace levels;

namespace {

std::vector<float> profileOf(const std::string& objects, int columns = 11) {
    const std::string text =
        R"({"name": "P", "start": [0, 0.02], "finish": [90, 0], "objects": [)" + objects + "]}";
    std::string error;
    auto level = parseLevel(text, "p.json", error);
    EXPECT_TRUE(level) << error;
    return level ? courseProfile(*level, columns) : std::vector<float>();
}

TEST(LevelPreview, TheProfileFollowsGroundRampsGapsAndProps) {
    // Samples every 10 m from 0 to 100.
    const auto flat = profileOf(R"({"type": "ground", "from": -5, "to": 105})");
    ASSERT_EQ(flat.size(), 11u);
    for (float h : flat) {
        EXPECT_GT(h, 0.0f); // a flat road still shows as a low strip
        EXPECT_FLOAT_EQ(h, flat[0]);
    }

    const auto gap =
        profileOf(R"({"type": "ground", "from": -5, "to": 35}, {"type": "ground", "from": 55, "to": 105})");
    EXPECT_LT(gap[4], 0.0f);
    EXPECT_LT(gap[5], 0.0f);
    EXPECT_GE(gap[3], 0.0f);
    EXPECT_GE(gap[6], 0.0f);

    const auto climb = profileOf(R"({"type": "ground", "from": -5, "to": 20},
        {"type": "ramp", "from": [20, 0], "to": [60, 8]}, {"type": "ground", "from": 60, "to": 105, "top": 8})");
    for (std::size_t i = 3; i <= 6; ++i)
        EXPECT_GT(climb[i], climb[i - 1]);
    EXPECT_FLOAT_EQ(climb[10], 1.0f); // the highest point fills the picture

    // A container's roof over the road and planks over a gap both show.
    const auto props =
        profileOf(R"({"type": "ground", "from": -5, "to": 45}, {"type": "ground", "from": 65, "to": 105},
        {"type": "container", "x": 18, "length": 4}, {"type": "planks", "from": 45, "to": 65})");
    EXPECT_GT(props[2], props[1]);
    EXPECT_FLOAT_EQ(props[5], props[1]);
    EXPECT_TRUE(profileOf(R"({"type": "ground", "from": -5, "to": 105})", 0).empty());
}

} // namespace
