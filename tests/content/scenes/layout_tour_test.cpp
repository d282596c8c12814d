// The layout tour through the real binary: every screen that can show a banner, at the
// common window sizes and at every banner position remote settings can ask for, with the save
// notice strip up (each run starts from a damaged or an unwritable save). No widget may sit
// under a banner or the strip (the report's ui.bannerOverlaps stays empty) and no two texts of
// a panel may overlap (the script checks that at every stop).
#include "support/run_game.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <string>
#include <unistd.h>

namespace {

// What the save folder holds at the start; either way the menu and the level show the notice
// strip until the tour taps it away.
enum class SaveStart {
    Damaged,    // a save.db that is no database: set aside, a new save started
    Unwritable, // a folder where save.db should be: the run plays from memory
};

struct TourCase {
    const char* name;
    const char* window;
    const char* bannerPos;  // remote setting "smallBannerPos"; empty: the content's default
    const char* wantBanner; // part of the name of a banner the run must have shown
    SaveStart save;
};

const TourCase kTours[] = {
    {"Small", "800x600", "", "banner-small at the bottom", SaveStart::Damaged},
    {"Hd", "1280x720", "", "banner-small at the bottom", SaveStart::Unwritable},
    {"FullHd", "1920x1080", "", "banner-small at the bottom", SaveStart::Damaged},
    {"FourByThree", "1024x768", "", "banner-small at the bottom", SaveStart::Unwritable},
    {"UltraWide", "2520x1080", "", "banner-small at the bottom", SaveStart::Damaged},
    // The other positions; the safe area's own tests take every position at every size.
    {"TopLeft", "1280x720", "topLeft", "banner-small at the top left", SaveStart::Damaged},
    {"BottomRight", "800x600", "bottomRight", "banner-small at the bottom right", SaveStart::Unwritable},
    {"Centre", "800x600", "center", "banner-small at the centre", SaveStart::Damaged},
};

void prepareSave(SaveStart start, const std::filesystem::path& dir) {
    if (start == SaveStart::Damaged)
        std::ofstream(dir / "save.db") << "not a save, just some words";
    else
        std::filesystem::create_directory(dir / "save.db");
}

void PrintTo(const TourCase& c, std::ostream* os) {
    *os << c.name << " (" << c.window << ")";
}

class LayoutTour : public testing::TestWithParam<TourCase> {};

TEST_P(LayoutTour, NoWidgetUnderABannerAndNoTextsOverEachOther) {
    NEED_GAME_BINARY();
    const TourCase& c = GetParam();
    std::string args = std::string("--autopilot --seed 1 --window ") + c.window +
                       " --script '" FLIP_SOURCE_DIR "/tests/scenarios/layout_tour.script'";
    const auto remote = std::filesystem::temp_directory_path() /
                        ("flipride_tour_" + std::string(c.name) + "_" + std::to_string(::getpid()) + ".json");
    if (*c.bannerPos) {
        std::ofstream(remote) << nlohmann::json{{"smallBannerPos", c.bannerPos}}.dump();
        args += " --remote-settings '" + remote.string() + "'";
    }
    const test::GameRun r =
        test::runHeadless(args, [&](const std::filesystem::path& dir) { prepareSave(c.save, dir); });
    std::filesystem::remove(remote);

    EXPECT_EQ(r.code, 0) << test::tail(r.output);
    EXPECT_NE(r.output.find(c.save == SaveStart::Damaged ? "a new save was started" : "is a folder"),
              std::string::npos)
        << "the run did not start from the save it was given";
    ASSERT_TRUE(r.report.is_object() && r.report.contains("ui")) << "no report";
    const auto& ui = r.report["ui"];
    int w = 0, h = 0;
    std::sscanf(c.window, "%dx%d", &w, &h);
    EXPECT_EQ(ui["drawable"], nlohmann::json({w, h}));
    bool shown = false;
    for (const auto& b : ui["banners"])
        shown = shown || b.get<std::string>().find(c.wantBanner) != std::string::npos;
    EXPECT_TRUE(shown) << "no banner like \"" << c.wantBanner << "\" in " << ui["banners"].dump();
    EXPECT_EQ(ui["bannerOverlaps"], nlohmann::json::array()) << ui["bannerOverlaps"].dump(2);
}

INSTANTIATE_TEST_SUITE_P(WindowsAndBanners, LayoutTour, testing::ValuesIn(kTours),
                         [](const testing::TestParamInfo<TourCase>& i) { return std::string(i.param.name); });

} // namespace
