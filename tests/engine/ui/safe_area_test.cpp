// The safe area beside covers (banners), the overlap checks built on it, and taps on a cover.
#include "engine/ui/layout_checks.h"
#include "engine/ui/layout_watch.h"
#include "engine/ui/screen_covers.h"
#include "engine/ui/text.h"
#include "ui_fixture.h"

namespace uitest {
namespace {

// A banner of 640x100 pixels (at 720 high) at one of the places an ad network puts it.
ScreenCover banner(glm::ivec2 d, const char* where) {
    const glm::vec2 size = glm::vec2(320, 50) * (float(d.y) / 360.0f);
    const std::string w = where;
    const float x = w.find("left") != std::string::npos    ? 0.0f
                    : w.find("right") != std::string::npos ? float(d.x) - size.x
                                                           : (float(d.x) - size.x) / 2;
    const float y = w.rfind("top", 0) == 0      ? float(d.y) - size.y
                    : w.rfind("bottom", 0) == 0 ? 0.0f
                                                : (float(d.y) - size.y) / 2;
    return {w, {x, y}, glm::vec2(x, y) + size};
}

// Stands for the ad networks: lists the covers a test puts up.
struct CoverList : Subsystem, ScreenCoverSource {
    std::vector<ScreenCover> covers;
    std::vector<ScreenCover> screenCovers(glm::ivec2) const override { return covers; }
};

class SafeAreaTest : public UiFixture {
public:
    CoverList* list = nullptr; // belongs to the engine
    void SetUp() override {
        UiFixture::SetUp();
        auto owned = std::make_unique<CoverList>();
        list = owned.get();
        engine.addSubsystem(std::move(owned));
    }
    const UiNode* nodeOf(const std::vector<UiNode>& nodes, const GameObject& go) {
        for (const auto& n : nodes)
            if (n.object == &go) return &n;
        return nullptr;
    }
};

TEST_F(SafeAreaTest, EveryBannerPositionLeavesABandFreeAtEverySize) {
    const glm::ivec2 sizes[] = {{800, 600}, {1280, 720}, {1920, 1080}, {1024, 768}, {2520, 1080}};
    const char* positions[] = {"top",         "top left",     "top right", "bottom",
                               "bottom left", "bottom right", "centre"};
    for (glm::ivec2 d : sizes)
        for (const char* where : positions) {
            SCOPED_TRACE(std::to_string(d.x) + "x" + std::to_string(d.y) + " " + where);
            const ScreenCover b = banner(d, where);
            const ScreenRect safe = ScreenCovers::safeArea(d, {b});
            EXPECT_FALSE(safe.meets(b.min, b.max));
            EXPECT_EQ(safe.min.x, 0.0f);
            EXPECT_EQ(safe.max.x, float(d.x));
            // The larger of the two bands the banner leaves.
            EXPECT_NEAR(safe.size().y, std::max(b.min.y, float(d.y) - b.max.y), 1e-3);
        }
}

TEST_F(SafeAreaTest, NoCoverIsTheWholeDrawableAndBannersAtBothEdgesLeaveTheMiddle) {
    const glm::ivec2 d{1280, 720};
    const ScreenRect whole = ScreenCovers::safeArea(d, {});
    EXPECT_EQ(whole.min, glm::vec2(0, 0));
    EXPECT_EQ(whole.max, glm::vec2(1280, 720));
    const ScreenRect both = ScreenCovers::safeArea(d, {banner(d, "top left"), banner(d, "bottom")});
    EXPECT_EQ(both.min, glm::vec2(0, 100));
    EXPECT_EQ(both.max, glm::vec2(1280, 620));
    // Covers off screen are ignored; covers that would leave almost nothing are given up on
    // (the overlap check reports what they hide).
    EXPECT_EQ(ScreenCovers::safeArea(d, {{"off", {0, 800}, {100, 900}}}).max, glm::vec2(1280, 720));
    EXPECT_EQ(ScreenCovers::safeArea(d, {{"huge", {0, 100}, {1280, 720}}}).max, glm::vec2(1280, 720));
}

TEST_F(SafeAreaTest, PanelsMoveIntoTheSafeAreaAndScaleDownToFit) {
    GameObject& top = createObject("TopBar", &canvas->transform());
    top.addComponent<RectTransform>().at({0.5f, 1.0f}, {0, -40}, {1280, 80});
    GameObject& card = box("Card", {0, 0}, {600, 720});
    list->covers = {banner({1280, 720}, "top")};
    const auto nodes = UiLayout::collect({1280, 720});
    const float s = 620.0f / 720.0f;
    ASSERT_NE(nodeOf(nodes, top), nullptr);
    EXPECT_NEAR(nodeOf(nodes, top)->max.y, 620.0f, 1e-3);
    EXPECT_NEAR(nodeOf(nodes, top)->max.y - nodeOf(nodes, top)->min.y, 80.0f * s, 1e-3);
    // A full-height card shrinks to the band's height, centred in it.
    const UiNode* c = nodeOf(nodes, card);
    ASSERT_NE(c, nullptr);
    EXPECT_NEAR(c->min.y, 0.0f, 1e-3);
    EXPECT_NEAR(c->max.y, 620.0f, 1e-3);
    EXPECT_NEAR(c->center().x, 640.0f, 1e-3);
    EXPECT_NEAR(c->scale, s, 1e-4);
    EXPECT_TRUE(coveredWidgets(nodes, list->covers).empty());
}

TEST_F(SafeAreaTest, CoveredWidgetsAreTheInteractableOnesUnderABanner) {
    // At the bottom centre, where the banner would be without a safe area.
    GameObject& under = box("Under", {0, -320}, {200, 60});
    under.addComponent<Button>();
    GameObject& off = box("Off", {-200, -320}, {200, 60});
    off.addComponent<Button>().interactable = false;
    box("Picture", {200, -320}, {200, 60}); // no widget
    GameObject& beside = box("Beside", {500, -320}, {100, 60});
    beside.addComponent<Button>();
    const std::vector<ScreenCover> b = {banner({1280, 720}, "bottom")};
    const auto hits = coveredWidgets(UiLayout::collect({1280, 720}), b);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].widget, "Canvas/Under");
    EXPECT_EQ(hits[0].cover, "bottom");
}

TEST_F(SafeAreaTest, TheWatchListsWidgetsAtRestUnderABannerForTheReport) {
    // A button the banner keeps covering, laid out outside the canvas's own area.
    GameObject& stuck = createObject("Stuck", &canvas->transform());
    stuck.addComponent<RectTransform>().at({0.5f, 0.0f}, {0, -30}, {200, 60});
    stuck.addComponent<Image>();
    stuck.addComponent<Button>();
    LayoutWatch* watch = LayoutWatch::current();
    ASSERT_NE(watch, nullptr);
    frame();
    EXPECT_TRUE(watch->bannerOverlaps().empty()); // no banner, nothing to meet
    list->covers = {banner({1280, 720}, "bottom")};
    frame();
    EXPECT_TRUE(watch->bannerOverlaps().empty()); // seen once: it may be sliding past
    frame();
    EXPECT_EQ(watch->bannerOverlaps(), std::set<std::string>{"Canvas/Stuck (under bottom)"});
}

// A strip of an overlay canvas (the save notice) must leave the controls of the other
// canvases clear the way a banner must; widgets of its own canvas are not under it.
TEST_F(SafeAreaTest, AnOverlayStripMustLeaveTheControlsAndTextsOfOtherCanvasesClear) {
    GameObject& stripCanvas = createObject("NoticeCanvas");
    auto& overlay = stripCanvas.addComponent<Canvas>();
    overlay.sortOrder = 20;
    overlay.overlay = true;
    GameObject& strip = box("Strip", {0, 300}, {440, 64}, &stripCanvas);
    strip.addComponent<Button>();
    box("Close", {200, 0}, {30, 30}, &strip).addComponent<Button>();
    box("Under", {-100, 300}, {120, 60}).addComponent<Button>();
    box("Beside", {400, 300}, {120, 60}).addComponent<Button>();
    box("Picture", {100, 300}, {120, 60}); // no control
    LayoutWatch* watch = LayoutWatch::current();
    ASSERT_NE(watch, nullptr);
    frame();
    frame();
    EXPECT_EQ(watch->bannerOverlaps(), std::set<std::string>{"Canvas/Under (under NoticeCanvas/Strip)"});
    // Nor may it hide a text of another canvas; its own texts are its business.
    auto label = [&](const char* name, glm::vec2 pos, GameObject* parent) {
        GameObject& go = createObject(name, &(parent ? parent : canvas)->transform());
        go.addComponent<RectTransform>().at({0.5f, 0.5f}, pos, {200, 40});
        go.addComponent<Text>().text = "Level complete";
    };
    label("Title", {0, 290}, nullptr);
    label("Clear", {0, 200}, nullptr);
    label("Message", {0, 0}, &strip);
    const auto hidden =
        coveredTexts(UiLayout::collect({1280, 720}), overlayCovers(UiLayout::collect({1280, 720})));
    ASSERT_EQ(hidden.size(), 1u);
    EXPECT_EQ(hidden[0].first, "Canvas/Title");
    EXPECT_EQ(hidden[0].second, "NoticeCanvas/Strip");
    // A plain canvas drawn over another is no cover: its panels lay themselves out.
    overlay.overlay = false;
    const auto nodes = UiLayout::collect({1280, 720});
    EXPECT_TRUE(overlayCovers(nodes).empty());
    // And a strip that is down covers nothing.
    overlay.overlay = true;
    strip.setActive(false);
    EXPECT_FALSE(overlayShown());
}

TEST_F(SafeAreaTest, ATapOnABannerNeverReachesTheWidgetUnderIt) {
    GameObject& b = createObject("Stuck", &canvas->transform());
    b.addComponent<RectTransform>().at({0.5f, 0.0f}, {0, -30}, {200, 60});
    b.addComponent<Image>();
    int clicks = 0;
    b.addComponent<Button>().onClick.addListener([&] { ++clicks; });
    list->covers = {banner({1280, 720}, "bottom")};
    UiNode n;
    ASSERT_TRUE(UiLayout::nodeOf(b, n));
    tap(n.center());
    EXPECT_EQ(clicks, 0);
    std::string why;
    EXPECT_FALSE(EventSystem::click(b, why));
    EXPECT_NE(why.find("under the bottom"), std::string::npos) << why;
    list->covers.clear();
    ASSERT_TRUE(UiLayout::nodeOf(b, n));
    tap(n.center());
    EXPECT_EQ(clicks, 1);
}

TEST_F(SafeAreaTest, TextsOfOnePanelMustNotOverlap) {
    auto label = [&](const std::string& name, GameObject& parent, glm::vec2 pos, const std::string& s,
                     Text::HAlign align) -> GameObject& {
        GameObject& go = createObject(name, &parent.transform());
        go.addComponent<RectTransform>().at({0.5f, 0.5f}, pos, {120, 40});
        auto& t = go.addComponent<Text>();
        t.text = s;
        t.fontSize = 30;
        t.alignment = align;
        return go;
    };
    GameObject& chip = box("Chip", {0, 0}, {300, 60});
    label("Value", chip, {-10, 0}, "00", Text::HAlign::Right);
    GameObject& unit = label("Unit", chip, {100, 0}, "s", Text::HAlign::Left); // starts where "00" ends
    // The same pair apart, and a text of another panel right over the first.
    GameObject& other = box("Other", {0, 200}, {300, 60});
    label("Value", other, {-40, 0}, "00", Text::HAlign::Right);
    label("Unit", other, {100, 0}, "s", Text::HAlign::Left);
    GameObject& modal = box("Modal", {0, 0}, {300, 60});
    label("Title", modal, {-10, 0}, "00", Text::HAlign::Right);

    auto clashes = overlappingTexts(UiLayout::collect({1280, 720}));
    ASSERT_EQ(clashes.size(), 1u);
    EXPECT_EQ(clashes[0].first, "Canvas/Chip/Value");
    EXPECT_EQ(clashes[0].second, "Canvas/Chip/Unit");
    unit.getComponent<RectTransform>()->anchoredPosition.x = 130;
    EXPECT_TRUE(overlappingTexts(UiLayout::collect({1280, 720})).empty());
}

} // namespace
} // namespace uitest
