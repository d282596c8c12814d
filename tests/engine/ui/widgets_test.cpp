/*
 * Exercises sliders, dropdowns, fonts, text, touch controls and groups, mostly through the same
 * simulated input a player would produce. Input goes through the fixture's frame() and tap();
 * results are read from widget values, listener calls, layout nodes or the vertices built from
 * them. Values set from code are checked beside values set by pointer, since both share clamping
 * and the rule that an unchanged value notifies nobody. The font tests work on the Font objects
 * directly and need no frames.
 */
#include "engine/ui/dropdown.h"
#include "engine/ui/font.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/touch_controls.h"
#include "engine/ui/ui_draw.h"
#include "engine/ui/ui_group.h"
#include "ui_fixture.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <stb_truetype.h>

namespace uitest {
namespace {

class WidgetTest : public UiFixture {};

// A 400-unit wide slider centred on the canvas: x = -200 is its minimum, +200 its maximum.
TEST_F(WidgetTest, SliderNotifiesOncePerMoveAndNotWhenSetSilently) {
    GameObject& go = box("Slider", {0, 0}, {400, 40});
    auto& s = go.addComponent<Slider>();
    GameObject& fill = box("Fill", {0, 0}, {0, 0}, &go);
    // The slider moves the fill's right anchor, a fraction of the parent's width. The fill has no
    // size of its own, so the anchors alone decide how wide it is.
    s.fillRect = fill.getComponent<RectTransform>();
    std::vector<float> seen;
    s.onValueChanged.addListener([&](float v) { seen.push_back(v); });

    s.setValueWithoutNotify(0.25f);
    EXPECT_FLOAT_EQ(s.value(), 0.25f);
    EXPECT_TRUE(seen.empty());
    // The silent setter skips the listeners but still updates the fill, without waiting for a
    // frame.
    EXPECT_FLOAT_EQ(fill.getComponent<RectTransform>()->anchorMax.x, 0.25f);

    frame([&] { touch(0, px({0, 0}), TouchPhase::Began); }); // click in the middle
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_NEAR(seen[0], 0.5f, 1e-5);
    // (100 + 200) / 400 = 0.75. The 5 units of vertical movement do not count.
    frame([&] { touch(0, px({100, 5}), TouchPhase::Moved); });
    frame([&] { touch(0, px({100, 5}), TouchPhase::Moved); }); // same value: no notification
    frame([&] { touch(0, px({900, 0}), TouchPhase::Moved); }); // dragged past the end: clamped
    frame([&] { touch(0, px({900, 0}), TouchPhase::Ended); });
    // Five touch frames but three calls: 0.5, 0.75 and 1. The repeated position and the release
    // add none.
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_NEAR(seen[1], 0.75f, 1e-5);
    EXPECT_FLOAT_EQ(seen[2], 1.0f);
    s.setValue(1.0f); // unchanged: silent
    EXPECT_EQ(seen.size(), 3u);
}

TEST_F(WidgetTest, SliderRangeWholeNumbersAndBadValues) {
    GameObject& go = box("Slider", {0, 0}, {400, 40});
    auto& s = go.addComponent<Slider>();
    s.minValue = 0;
    s.maxValue = 10;
    s.wholeNumbers = true;
    int calls = 0;
    s.onValueChanged.addListener([&](float) { ++calls; });
    tap(px({-100, 0})); // a quarter: 2.5 rounds to a whole number
    EXPECT_FLOAT_EQ(s.value(), 3.0f);
    // NaN falls back to the minimum. That is a change from 3, so it notifies as well.
    s.setValue(std::nanf(""));
    EXPECT_FLOAT_EQ(s.value(), 0.0f);
    s.setValue(42);
    EXPECT_FLOAT_EQ(s.value(), 10.0f);
    // One call each for 3, 0 and 10.
    EXPECT_EQ(calls, 3);
    s.interactable = false;
    // The centre would mean 5, so an unchanged 10 shows that the tap was ignored.
    tap(px({0, 0}));
    EXPECT_FLOAT_EQ(s.value(), 10.0f);
}

TEST_F(WidgetTest, DropdownOpensAListAndNotifiesOnAnotherChoice) {
    GameObject& go = box("Quality", {0, 100}, {300, 50});
    auto& d = go.addComponent<Dropdown>();
    d.options = {"Low", "Medium", "High"};
    GameObject& caption = createObject("Caption", &go.transform());
    caption.addComponent<RectTransform>().stretch();
    d.captionText = &caption.addComponent<Text>();
    d.setValueWithoutNotify(1);
    EXPECT_EQ(caption.getComponent<Text>()->text, "Medium");
    std::vector<int> seen;
    d.onValueChanged.addListener([&](int i) { seen.push_back(i); });

    tap(px({0, 100}));
    ASSERT_TRUE(d.isExpanded());
    // Items are named by their zero-based index, so "Item 2" is "High". The list is looked up
    // after opening, and find() is checked before its result is used.
    GameObject* item2 =
        d.list()->transform().find("Item 2") ? &d.list()->transform().find("Item 2")->gameObject() : nullptr;
    ASSERT_NE(item2, nullptr);
    UiNode n;
    ASSERT_TRUE(UiLayout::nodeOf(*item2, n));
    // The caption spans y = 75 to 125 from the canvas centre, so the item's top may not rise past
    // 75, give or take a pixel.
    EXPECT_LT(n.max.y, px({0, 75}).y + 1); // below the caption
    tap(n.center());
    EXPECT_FALSE(d.isExpanded());
    EXPECT_EQ(d.value(), 2);
    EXPECT_EQ(seen, std::vector<int>{2});
    EXPECT_EQ(caption.getComponent<Text>()->text, "High");

    // Choosing the same entry again, or clicking outside the list, changes nothing.
    tap(px({0, 100}));
    ASSERT_TRUE(d.isExpanded());
    tap(px({-500, -300}));
    EXPECT_FALSE(d.isExpanded());
    EXPECT_EQ(seen.size(), 1u);
    // 7 clamps to 2, the current value, so the listener stays quiet; 0 is a real change.
    d.setValue(7); // clamped to the last entry, which is already selected
    EXPECT_EQ(seen.size(), 1u);
    d.setValue(0);
    EXPECT_EQ(seen, (std::vector<int>{2, 0}));
}

TEST_F(WidgetTest, FontLaysOutLinesWithWrappingAndBreaks) {
    const Font& f = Font::get(false);
    ASSERT_TRUE(f.ok());
    EXPECT_EQ(f.layout("one\ntwo", 0).size(), 2u);
    const float oneWord = f.layout("three", 0)[0].width;
    // One and a half words of room holds one word but not two, which puts each word on its own
    // line. A width of 0, as used above and below, turns wrapping off.
    const auto wrapped = f.layout("three three three", oneWord * 1.5f);
    ASSERT_EQ(wrapped.size(), 3u);
    for (const auto& l : wrapped)
        EXPECT_LE(l.width, oneWord * 1.5f + 1e-4f);
    EXPECT_EQ(f.layout("three three three", 0).size(), 1u);
    // A broken UTF-8 sequence shows as a question mark, never reads past the end.
    const auto cps = Font::decodeUtf8("a\xC3");
    EXPECT_EQ(cps, (std::vector<unsigned>{'a', '?'}));
    // A complete two-byte sequence joins its payload bits: 3 * 64 + 0x29 = 0xE9.
    EXPECT_EQ(Font::decodeUtf8("\xC3\xA9"), std::vector<unsigned>{0xE9});
}

// The atlas pixels go to the texture without a copy left behind; a second context asking
// for them gets the very same pixels again.
TEST_F(WidgetTest, FontAtlasHandedOverTwiceIsTheSame) {
    Font& f = Font::get(true);
    ASSERT_TRUE(f.ok());
    const std::vector<unsigned char> first = f.takeAtlas();
    ASSERT_EQ(first.size(), std::size_t(Font::atlasSize) * Font::atlasSize);
    // Guards against an atlas of the right size that is blank, which would also compare equal the
    // second time.
    EXPECT_GT(std::count_if(first.begin(), first.end(), [](unsigned char p) { return p > 128; }), 1000);
    EXPECT_EQ(f.takeAtlas(), first);
    // Glyph measurements must outlive the handover of the pixels.
    EXPECT_GT(f.glyph('A').advance, 0.0f);
}

// Layout kerns from pairs looked up once (or read back from the disk cache), without the
// font file: every Latin-1 pair must kern exactly as the file says, and codepoints the atlas
// lacks kern as the '?' drawn for them.
TEST_F(WidgetTest, FontKernsEveryPairAsTheFontFileDoes) {
    for (const bool bold : {false, true}) {
        const Font& f = Font::get(bold);
        ASSERT_TRUE(f.ok());
        std::ifstream in(bold ? "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"
                              : "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                         std::ios::binary);
        // stb_truetype keeps a pointer into this buffer rather than a copy, so it has to live as
        // long as info is used.
        const std::vector<unsigned char> file{std::istreambuf_iterator<char>(in), {}};
        stbtt_fontinfo info{};
        ASSERT_TRUE(stbtt_InitFont(&info, file.data(), stbtt_GetFontOffsetForIndex(file.data(), 0)));
        // Scales font units so that one em is 1, the unit in which Font gives its kerning.
        const float scale = stbtt_ScaleForMappingEmToPixels(&info, 1.0f);
        int kerned = 0, wrong = 0;
        for (unsigned a = 32; a <= 255; ++a)
            for (unsigned b = 32; b <= 255; ++b) {
                const float want = float(stbtt_GetCodepointKernAdvance(&info, int(a), int(b))) * scale;
                kerned += want != 0.0f;
                // Compared exactly, with no tolerance: stored pairs must be the very same floats.
                // Mismatches are counted because one check per pair would mean 224 * 224 = 50176
                // of them.
                wrong += f.kerning(a, b) != want;
            }
        EXPECT_EQ(wrong, 0) << (bold ? "bold" : "regular");
        // Without this, a face with no kerning at all would pass with zero mismatches.
        EXPECT_GT(kerned, 100) << "the face kerns pairs like AV and To";
        EXPECT_LT(f.kerning('A', 'V'), 0.0f);
        // Neither codepoint is in Latin-1. One stands on the left and one on the right, as each
        // side is replaced by '?' separately.
        EXPECT_EQ(f.kerning(0x20AC, 'A'), f.kerning('?', 'A'));
        EXPECT_EQ(f.kerning('T', 0x4E00), f.kerning('T', '?'));
    }
}

TEST_F(WidgetTest, TextGlyphsStayInsideTheirRectAndFollowAlignment) {
    GameObject& go = createObject("Label", &canvas->transform());
    go.addComponent<RectTransform>().at({0.5f, 0.5f}, {0, 0}, {300, 200});
    auto& t = go.addComponent<Text>();
    t.text = "Readable text that wraps";
    t.fontSize = 40;
    // Lays out and builds afresh on each call, so it sees the latest text and alignment. With no
    // vertices the box stays inside out and the height check below fails.
    const auto bounds = [&] {
        std::vector<UiVertex> v;
        buildUiVertices(UiLayout::collect({1280, 720}), v);
        glm::vec2 lo(1e9f), hi(-1e9f);
        for (const auto& x : v) {
            lo = glm::min(lo, x.pos);
            hi = glm::max(hi, x.pos);
        }
        return std::pair{lo, hi};
    };
    auto [lo, hi] = bounds();
    // The rect is 300 wide around x = 640, so it runs from 490 to 790.
    EXPECT_GE(lo.x, 490 - 1);
    EXPECT_LE(hi.x, 790 + 1);
    EXPECT_GT(hi.y - lo.y, 80); // wrapped onto more than one line
    t.alignment = Text::HAlign::Left;
    t.text = "Hi";
    auto [llo, lhi] = bounds();
    // A few pixels of slack, because a glyph's shape need not begin exactly at the edge of the
    // line.
    EXPECT_NEAR(llo.x, 490, 6);
    t.alignment = Text::HAlign::Right;
    auto [rlo, rhi] = bounds();
    EXPECT_NEAR(rhi.x, 790, 6);
    t.effect = Text::Effect::Outline;
    std::vector<UiVertex> v;
    buildUiVertices(UiLayout::collect({1280, 720}), v);
    EXPECT_EQ(v.size(), 2u * 2u * 6u); // outline pass and fill pass, two glyphs each
}

TEST_F(WidgetTest, TouchControlsFeedTheSameAxesAsKeys) {
    GameObject& jump = box("Jump", {400, -200}, {120, 120});
    auto& tb = jump.addComponent<TouchButton>();
    tb.axis = "Fire1";
    GameObject& stick = box("Stick", {-400, -200}, {200, 200});
    stick.addComponent<TouchStick>();

    frame([&] {
        // The stick is 200 wide, so its reach is 100 from the centre: 100 to the right reads 1,
        // and 50 down reads -0.5.
        touch(0, px({400, -200}), TouchPhase::Began);
        touch(1, px({-400 + 100, -200}), TouchPhase::Began); // full right
    });
    frame();
    EXPECT_FLOAT_EQ(Input::getAxisRaw("Fire1"), 1.0f);
    EXPECT_NEAR(Input::getAxisRaw("Horizontal"), 1.0f, 1e-4);
    EXPECT_NEAR(Input::getAxisRaw("Vertical"), 0.0f, 1e-4);
    frame([&] { touch(1, px({-400, -200 - 50}), TouchPhase::Moved); }); // half down
    EXPECT_NEAR(Input::getAxisRaw("Vertical"), -0.5f, 1e-4);
    EXPECT_NEAR(Input::getAxisRaw("Horizontal"), 0.0f, 1e-4);
    frame([&] {
        touch(0, px({400, -200}), TouchPhase::Ended);
        touch(1, px({-400, -250}), TouchPhase::Ended);
    });
    frame();
    EXPECT_FLOAT_EQ(Input::getAxisRaw("Fire1"), 0.0f);
    EXPECT_FLOAT_EQ(Input::getAxisRaw("Vertical"), 0.0f);
}

} // namespace
} // namespace uitest

namespace uitest {
namespace {

TEST_F(WidgetTest, GroupAlphaDimsEverythingUnderItAndZeroDrawsNothing) {
    GameObject& panel = box("Panel", {0, 0}, {400, 300});
    GameObject& inner = box("Inner", {0, 0}, {100, 100}, &panel);
    inner.getComponent<Image>()->color = {1, 0, 0, 0.8f};
    auto& group = panel.addComponent<UiGroup>();
    group.alpha = 0.5f;
    std::vector<UiVertex> v;
    buildUiVertices(UiLayout::collect({1280, 720}), v);
    // Two images of six vertices each, parent first: Panel starts at 0 and Inner at 6. The group
    // multiplies each colour's alpha, so Inner gets 0.8 * 0.5 = 0.4.
    ASSERT_EQ(v.size(), 12u);
    EXPECT_FLOAT_EQ(v[0].color.a, 0.5f);
    EXPECT_FLOAT_EQ(v[6].color.a, 0.4f);
    group.alpha = 0;
    v.clear();
    buildUiVertices(UiLayout::collect({1280, 720}), v);
    EXPECT_TRUE(v.empty());
    // Still catching the pointer while invisible, as long as it blocks.
    EXPECT_GE(EventSystem::raycast(UiLayout::collect({1280, 720}), px({0, 0})), 0);
}

TEST_F(WidgetTest, SelectedSliderTakesLeftAndRightInsteadOfMoving) {
    GameObject& go = box("Slider", {0, 0}, {400, 40});
    auto& s = go.addComponent<Slider>();
    // Lies to the right of the slider, where RightArrow would go if the slider did not use the key
    // itself.
    GameObject& other = box("Other", {300, 0}, {100, 40});
    other.addComponent<Button>();
    s.setValueWithoutNotify(0.5f);
    int calls = 0;
    s.onValueChanged.addListener([&](float) { ++calls; });
    auto tapKey = [&](const char* key) {
        frame([=] { Input::setKey(key, true); });
        frame([=] { Input::setKey(key, false); });
    };
    tapKey("Tab");
    ASSERT_TRUE(s.selected);
    tapKey("RightArrow");
    // One key press moves the value by a tenth of the range. Two presses to the left then give 0.5
    // and 0.4, three notifications in all.
    EXPECT_NEAR(s.value(), 0.6f, 1e-5);
    EXPECT_TRUE(s.selected);
    tapKey("LeftArrow");
    tapKey("LeftArrow");
    EXPECT_NEAR(s.value(), 0.4f, 1e-5);
    EXPECT_EQ(calls, 3);
    tapKey("Tab");
    EXPECT_TRUE(other.getComponent<Button>()->selected);
}

} // namespace
} // namespace uitest

namespace uitest {
namespace {

TEST_F(WidgetTest, DropdownListOpensBelowThenOverItsCaptionThenAbove) {
    // Four options make a list 184 reference units tall; the canvas ends at y = 0.
    enum Where { Below, OnBottomEdge, Above };
    // The canvas bottom is at -360. At 0 the list runs from -25 to -209 and fits. At -200 it would
    // end at -409, so it moves up to -360 to -176, still under the caption's top at -175. At -330
    // the same move would pass the caption's top at -305, so the list opens upwards from there.
    const struct {
        const char* name;
        float y; // caption centre, from the canvas centre
        Where where;
    } cases[] = {{"room below", 0, Below},
                 {"low: rests on the canvas edge", -200, OnBottomEdge},
                 {"lowest: opens upwards", -330, Above}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject& go = box("Low", {0, c.y}, {300, 50});
        auto& d = go.addComponent<Dropdown>();
        d.options = {"A", "B", "C", "D"};
        tap(px({0, c.y}));
        ASSERT_TRUE(d.isExpanded());
        UiNode list, me;
        ASSERT_TRUE(UiLayout::nodeOf(*d.list(), list));
        ASSERT_TRUE(UiLayout::nodeOf(go, me));
        EXPECT_GE(list.min.y, 0.0f);
        if (c.where == Below) {
            EXPECT_NEAR(list.max.y, me.min.y, 1e-3);
        }
        if (c.where == OnBottomEdge) {
            EXPECT_NEAR(list.min.y, 0.0f, 1e-3);
            EXPECT_LE(list.max.y, me.max.y); // never over what is above the caption
        }
        if (c.where == Above) {
            EXPECT_NEAR(list.min.y, me.max.y, 1e-3);
        }
        // Closes the list and removes the caption, then runs a frame, so the next case's tap
        // cannot land on leftovers.
        d.hide();
        go.setActive(false);
        frame();
    }
}

} // namespace
} // namespace uitest
