// The layout tour through the real binary: every screen that can show a banner, at the
// common window sizes and at every banner position remote settings can ask for. No widget
// may sit under a banner (the report's ui.bannerOverlaps stays empty) and no two texts of a
// panel may overlap (the script checks that at every stop).
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

struct TourCase {
    const char* name;
    const char* window;
    const char* bannerPos;  // remote setting "smallBannerPos"; empty: the content's default
    const char* wantBanner; // part of the name of a banner the run must have shown
};

const TourCase kTours[] = {
    {"Small", "800x600", "", "banner-small at the bottom"},
    {"Hd", "1280x720", "", "banner-small at the bottom"},
    {"FullHd", "1920x1080", "", "banner-small at the bottom"},
    {"FourByThree", "1024x768", "", "banner-small at the bottom"},
    {"UltraWide", "2520x1080", "", "banner-small at the bottom"},
    // The other positions; the safe area's own tests take every position at every size.
    {"TopLeft", "1280x720", "topLeft", "banner-small at the top left"},
    {"BottomRight", "800x600", "bottomRight", "banner-small at the bottom right"},
    {"Centre", "800x600", "center", "banner-small at the centre"},
};

void PrintTo(const TourCase& c, std::ostream* os) {
    *os << c.name << " (" << c.window << ")";
}

class LayoutTour : public testing::TestWithParam<TourCase> {};

TEST_P(LayoutTour, NoWidgetUnderABannerAndNoTextsOverEachOther) {
    const char* bin = std::getenv("FLIPRIDE_BIN");
    if (!bin) GTEST_SKIP() << "FLIPRIDE_BIN is not set";
    const TourCase& c = GetParam();
    const auto dir = std::filesystem::temp_directory_path() /
                     ("flipride_tour_" + std::string(c.name) + "_" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    std::string cmd = std::string(bin) + " --headless --autopilot --seed 1 --window " + c.window +
                      " --script '" FLIP_SOURCE_DIR "/tests/scenarios/layout_tour.script' --save-dir '" +
                      dir.string() + "' --report '" + (dir / "report.json").string() + "'";
    if (*c.bannerPos) {
        std::ofstream(dir / "remote.json") << nlohmann::json{{"smallBannerPos", c.bannerPos}}.dump();
        cmd += " --remote-settings '" + (dir / "remote.json").string() + "'";
    }
    std::string output;
    int code = -1;
    if (FILE* p = ::popen((cmd + " 2>&1").c_str(), "r")) {
        char buf[512];
        while (std::fgets(buf, sizeof buf, p))
            output += buf;
        const int status = ::pclose(p);
        code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    nlohmann::json report = nlohmann::json::parse(std::ifstream(dir / "report.json"), nullptr, false);
    std::filesystem::remove_all(dir);

    EXPECT_EQ(code, 0) << output.substr(output.size() > 3000 ? output.size() - 3000 : 0);
    ASSERT_TRUE(report.is_object() && report.contains("ui")) << "no report";
    const auto& ui = report["ui"];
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
