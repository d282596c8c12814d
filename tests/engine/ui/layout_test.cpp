/*
 * Checks how UiLayout turns anchors, pivots, offsets, sizes, parent scale and active state into
 * pixel rectangles. Each test places objects under the fixture's canvas and reads the outcome from
 * UiLayout, either as the full node list for a given drawable size or as the node of a single
 * object. Node order is checked too, since it is the draw order.
 */
#include "ui_fixture.h"

namespace uitest {
namespace {

class LayoutTest : public UiFixture {};

// Anchors and pivot are fractions, position and size are reference units, and the wanted corners
// are pixels with y growing upwards from the bottom-left corner.
struct LayoutCase {
    const char* name;
    glm::ivec2 drawable;
    glm::vec2 anchorMin, anchorMax, pivot, position, size;
    glm::vec2 wantMin, wantMax;
};

TEST_F(LayoutTest, AnchorsPivotSizeAndOffsetScaleWithTheWindow) {
    // The scale is the drawable height over 720. At 2560x1440 it is 2, so an offset of 100 and a
    // width of 200 give 1280 + 200 - 200 = 1280 to 1680. With stretched anchors the size is added
    // to the anchor span: 1280 - 40 = 1240 wide.
    const LayoutCase cases[] = {
        {"centred box",
         {1280, 720},
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0, 0},
         {200, 100},
         {540, 310},
         {740, 410}},
        {"bottom-left pivot", {1280, 720}, {0, 0}, {0, 0}, {0, 0}, {10, 20}, {100, 50}, {10, 20}, {110, 70}},
        {"top-right corner",
         {1280, 720},
         {1, 1},
         {1, 1},
         {1, 1},
         {-10, -10},
         {100, 50},
         {1170, 660},
         {1270, 710}},
        {"stretched with inset",
         {1280, 720},
         {0, 0},
         {1, 1},
         {0.5f, 0.5f},
         {0, 0},
         {-40, -40},
         {20, 20},
         {1260, 700}},
        {"twice the reference",
         {2560, 1440},
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {100, 0},
         {200, 100},
         {1280, 620},
         {1680, 820}},
        // A wider window: the height decides the scale, the right edge follows the window.
        {"wide window keeps right anchor",
         {1920, 720},
         {1, 0.5f},
         {1, 0.5f},
         {1, 0.5f},
         {0, 0},
         {100, 100},
         {1820, 310},
         {1920, 410}},
        {"stretch across a wide window",
         {1920, 720},
         {0, 0},
         {1, 0},
         {0.5f, 0},
         {0, 0},
         {0, 80},
         {0, 0},
         {1920, 80}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject& go = createObject("Box", &canvas->transform());
        auto& rt = go.addComponent<RectTransform>();
        rt.anchorMin = c.anchorMin;
        rt.anchorMax = c.anchorMax;
        rt.pivot = c.pivot;
        rt.anchoredPosition = c.position;
        rt.sizeDelta = c.size;
        const auto nodes = UiLayout::collect(c.drawable);
        const UiNode* n = nullptr;
        for (const auto& x : nodes)
            if (x.object == &go) n = &x;
        ASSERT_NE(n, nullptr);
        EXPECT_NEAR(n->min.x, c.wantMin.x, 1e-3);
        EXPECT_NEAR(n->min.y, c.wantMin.y, 1e-3);
        EXPECT_NEAR(n->max.x, c.wantMax.x, 1e-3);
        EXPECT_NEAR(n->max.y, c.wantMax.y, 1e-3);
        // Inactive objects are not collected, so the next case has the canvas to itself.
        go.setActive(false);
    }
}

TEST_F(LayoutTest, ChildrenFollowParentScaleAboutItsPivotAndDrawAfterIt) {
    GameObject& panel = box("Panel", {0, 0}, {400, 200});
    GameObject& child = box("Child", {100, 0}, {50, 50}, &panel);
    GameObject& later = box("Later", {0, 0}, {10, 10});
    panel.transform().setLocalScale({0.5f, 0.5f, 1});
    const auto nodes = UiLayout::collect({1280, 720});
    std::vector<GameObject*> order;
    for (const auto& n : nodes)
        order.push_back(n.object);
    // Three boxes but four nodes: one other node comes first, so the boxes start at index 1. Child
    // before Later means a whole subtree is listed before the next sibling.
    ASSERT_EQ(order.size(), 4u);
    EXPECT_EQ(order[1], &panel);
    EXPECT_EQ(order[2], &child);
    EXPECT_EQ(order[3], &later);
    UiNode c;
    ASSERT_TRUE(UiLayout::nodeOf(child, c));
    EXPECT_NEAR(c.center().x, 640 + 50, 1e-3); // offset halved with the parent
    EXPECT_NEAR(c.max.x - c.min.x, 25, 1e-3);
    EXPECT_NEAR(c.scale, 0.5f, 1e-6);
}

TEST_F(LayoutTest, InactiveObjectsAndCanvasesAreLeftOut) {
    GameObject& a = box("A", {0, 0}, {10, 10});
    GameObject& b = box("B", {0, 0}, {10, 10}, &a);
    a.setActive(false);
    UiNode n;
    // B itself stays active throughout; switching off its parent, or later the canvas, is enough
    // to leave it out.
    EXPECT_FALSE(UiLayout::nodeOf(b, n));
    a.setActive(true);
    EXPECT_TRUE(UiLayout::nodeOf(b, n));
    canvas->setActive(false);
    EXPECT_FALSE(UiLayout::nodeOf(b, n));
}

} // namespace
} // namespace uitest
