// "UiDemo": a fixture screen that shows every widget at once — readable text with outline and
// shadow, buttons (one disabled), a slider, a dropdown, icons, fills and a panel that slides
// in and out with a child that fades — so a person (or a screenshot) can judge the UI.
#include "content/scenes/scene_table.h"
#include "engine/core/engine.h"
#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/touch_controls.h"
#include "game/ui/panel_anim.h"

#include <cmath>
#include <string>

using namespace engine;

namespace {

// Shows and hides the info panel the way the game's panel owners do: show = activate, wait,
// play in; hide = play out, wait, deactivate.
class UiDemoPanels : public Cloneable<UiDemoPanels> {
public:
    // These references are filled by build() as it makes the widgets, and each is tested before
    // use, so a missing widget is skipped.
    Ref<PanelAnim> panel;
    Ref<Text> coins;
    Ref<Image> ring;
    int coinCount = 0;

    // Flips the state first and then starts the matching routine, so the next click asks for the
    // opposite even while the waits of this one are still running.
    void toggle() {
        if (!panel) return;
        shown_ = !shown_;
        startRoutine(shown_ ? showPanel() : hidePanel());
    }
    void addCoins() {
        coinCount += 100;
        if (coins) coins->setText("Coins: " + std::to_string(coinCount));
    }
    // One turn takes 4 seconds: at 7 s, 7 / 4 is 1.75 and fmod leaves 0.75. This replaces the fill
    // amount that build() gives the ring.
    void onUpdate() override {
        // The ring shows a slow clock so its radial fill is visibly alive.
        if (ring) ring->fillAmount = float(std::fmod(Time::time() / 4.0, 1.0));
    }

private:
    bool shown_ = false;
    // The panel has to be active before it can play in. The reference is tested again after the
    // wait because the panel may have been destroyed while the routine was suspended; toggle()
    // made the first test.
    Routine showPanel() {
        panel->gameObject().setActive(true);
        co_await wait::seconds(0.5);
        if (panel) panel->playIn();
    }
    // The wait of 1.0 s is longer than the panel's 0.45 s and the badge's 0.8 s, so deactivating
    // the panel does not cut either duration short. Raise it if one of those durations grows past
    // it.
    Routine hidePanel() {
        panel->playOut();
        co_await wait::seconds(1.0);
        if (panel) panel->gameObject().setActive(false);
    }
};

const glm::vec4 kButton{0.18f, 0.55f, 0.95f, 1.0f};
const glm::vec4 kPanel{0.1f, 0.12f, 0.2f, 0.92f};

// The anchor is a point of the parent given as fractions, and pos is the offset from it to the
// element's centre. With an anchor of {0.5, 1}, the middle of the top edge, a negative y therefore
// goes down into the parent.
GameObject& element(const std::string& name, Transform& parent, glm::vec2 anchor, glm::vec2 pos,
                    glm::vec2 size) {
    GameObject& go = createObject(name, &parent);
    go.addComponent<RectTransform>().at(anchor, pos, size);
    return go;
}

// Adds the text to an object that already exists and makes no RectTransform, so the caller has to
// size the object first.
Text& label(GameObject& go, const std::string& s, float size, bool bold = false) {
    auto& t = go.addComponent<Text>();
    t.text = s;
    t.fontSize = size;
    t.bold = bold;
    return t;
}

// The text goes on a child of its own, since the widgets that use this already carry an Image. The
// child stretches with its parent, so the label needs no size of its own.
Text& childLabel(GameObject& parent, const std::string& s, float size) {
    GameObject& l = createObject("Label", &parent.transform());
    l.addComponent<RectTransform>().stretch(6);
    auto& t = label(l, s, size, true);
    t.effect = Text::Effect::Shadow;
    t.effectSize = 1.5f;
    return t;
}

// The position is measured from the top middle of the parent. Buttons are 64 high, so the 80 unit
// steps used in the left column leave gaps of 16.
Button& button(const std::string& name, Transform& parent, glm::vec2 pos, const std::string& text) {
    GameObject& go = element(name, parent, {0.5f, 1.0f}, pos, {300, 64});
    auto& img = go.addComponent<Image>();
    img.shape = Image::Shape::RoundedRect;
    img.cornerRadius = 16;
    img.color = kButton;
    childLabel(go, text, 28);
    return go.addComponent<Button>();
}

void build(Scene&, const ScenePrepared&) {
    GameObject& canvasObj = createObject("Canvas");
    canvasObj.addComponent<Canvas>();
    Transform& canvas = canvasObj.transform();
    createObject("EventSystem").addComponent<EventSystem>();
    // Made before the widgets so that their callbacks can refer to it and its references can be
    // filled along the way.
    auto& demo = createObject("UiDemo").addComponent<UiDemoPanels>();

    GameObject& bg = createObject("Background", &canvas);
    bg.addComponent<RectTransform>().stretch();
    auto& bgi = bg.addComponent<Image>();
    bgi.color = {0.32f, 0.46f, 0.62f, 1.0f};
    // The background covers the whole canvas, so it is kept out of pointer hits.
    bgi.raycastTarget = false;

    GameObject& title = element("Title", canvas, {0.5f, 1.0f}, {-40, -50}, {760, 80});
    auto& tt = label(title, "FlipRide interface check", 46, true);
    tt.effect = Text::Effect::Outline;
    tt.effectSize = 3;
    tt.color = {1.0f, 0.86f, 0.2f, 1.0f};

    GameObject& coinIcon = element("CoinIcon", canvas, {1, 1}, {-300, -60}, {44, 44});
    auto& ci = coinIcon.addComponent<Image>();
    ci.shape = Image::Shape::Circle;
    ci.color = {1.0f, 0.8f, 0.1f, 1.0f};
    GameObject& coinText = element("CoinText", canvas, {1, 1}, {-150, -60}, {240, 50});
    coinText.tag = "CurrencyIndicator";
    auto& ct = label(coinText, "Coins: 0", 32, true);
    ct.alignment = Text::HAlign::Left;
    ct.effect = Text::Effect::Shadow;
    demo.coins = &ct;

    // Left column: buttons, a slider and a dropdown.
    GameObject& column = element("Controls", canvas, {0, 1}, {230, -330}, {380, 470});
    auto& colImg = column.addComponent<Image>();
    colImg.shape = Image::Shape::RoundedRect;
    colImg.cornerRadius = 20;
    colImg.color = kPanel;
    Transform& col = column.transform();
    // The callbacks capture this reference by value and test it, so a click after the component is
    // destroyed does nothing.
    Ref<UiDemoPanels> demoRef(&demo);
    button("AddCoins", col, {0, -50}, "Add 100 coins").onClick.addListener([demoRef] {
        if (demoRef) demoRef->addCoins();
    });
    button("TogglePanel", col, {0, -130}, "Show / hide panel").onClick.addListener([demoRef] {
        if (demoRef) demoRef->toggle();
    });
    button("Locked", col, {0, -210}, "Locked").interactable = false;

    GameObject& volLabel = element("VolumeLabel", col, {0.5f, 1}, {0, -268}, {300, 36});
    auto& vl = label(volLabel, "Music volume 50%", 24);
    GameObject& sliderObj = element("Volume", col, {0.5f, 1}, {0, -310}, {300, 28});
    auto& track = sliderObj.addComponent<Image>();
    track.shape = Image::Shape::RoundedRect;
    track.cornerRadius = 14;
    track.color = {0.25f, 0.28f, 0.36f, 1};
    GameObject& fill = createObject("Fill", &sliderObj.transform());
    fill.addComponent<RectTransform>().stretch();
    auto& fi = fill.addComponent<Image>();
    fi.shape = Image::Shape::RoundedRect;
    fi.cornerRadius = 14;
    fi.color = {0.3f, 0.85f, 0.45f, 1};
    fi.raycastTarget = false;
    GameObject& handle = element("Handle", sliderObj.transform(), {0.5f, 0.5f}, {0, 0}, {40, 40});
    auto& hi = handle.addComponent<Image>();
    hi.shape = Image::Shape::Circle;
    auto& slider = sliderObj.addComponent<Slider>();
    slider.fillRect = fill.getComponent<RectTransform>();
    slider.handleRect = handle.getComponent<RectTransform>();
    slider.targetGraphic = &hi;
    // The label above was created with the text for 50%, so the start value is set without
    // notifying. Change the two together, or the label is wrong until the slider first moves.
    slider.setValueWithoutNotify(0.5f);
    Ref<Text> vlRef(&vl);
    // The value is rounded, not cut off: 0.426 becomes 42.6 and shows as 43%.
    slider.onValueChanged.addListener([vlRef](float v) {
        if (vlRef) vlRef->setText("Music volume " + std::to_string(int(std::lround(v * 100))) + "%");
    });

    GameObject& dd = element("Quality", col, {0.5f, 1}, {0, -400}, {300, 56});
    auto& ddi = dd.addComponent<Image>();
    ddi.shape = Image::Shape::RoundedRect;
    ddi.cornerRadius = 12;
    ddi.color = {0.22f, 0.26f, 0.36f, 1};
    auto& cap = childLabel(dd, "", 26);
    cap.alignment = Text::HAlign::Left;
    GameObject& arrow = element("Arrow", dd.transform(), {1, 0.5f}, {-26, 0}, {26, 26});
    auto& ai = arrow.addComponent<Image>();
    ai.shape = Image::Shape::Icon;
    ai.icon = Image::Icon::Next;
    arrow.transform().setLocalScale({1, 1, 1});
    auto& drop = dd.addComponent<Dropdown>();
    // The options and the caption are in place before the value is set, since the value is an
    // index into the options; counted from zero, 2 is "Good".
    drop.options = {"Fast", "Simple", "Good", "Beautiful"};
    drop.captionText = &cap;
    drop.setValueWithoutNotify(2);

    // Right: the panel that slides in, with a fading badge and a wrapped paragraph.
    GameObject& panel = element("InfoPanel", canvas, {1, 0.5f}, {-330, 0}, {560, 500});
    auto& pi = panel.addComponent<Image>();
    pi.shape = Image::Shape::RoundedRect;
    pi.cornerRadius = 24;
    pi.color = kPanel;
    auto& pa = panel.addComponent<PanelAnim>();
    pa.slideFrom = PanelAnim::Side::Right;
    // The panel's centre is 330 from the canvas's right edge and its half width is 280, so its
    // left side is 610 away. A slide of 700 takes it fully off the screen; a wider panel needs a
    // longer slide.
    pa.slideDistance = 700;
    pa.duration = 0.45f;
    // This easing runs a little past the end position and then settles back.
    pa.easing = PanelAnim::Ease::OutBack;
    demo.panel = &pa;
    Transform& pt = panel.transform();
    GameObject& heading = element("Heading", pt, {0.5f, 1}, {0, -45}, {500, 60});
    label(heading, "Level complete!", 40, true).effect = Text::Effect::Outline;
    GameObject& body = element("Body", pt, {0.5f, 1}, {0, -150}, {500, 130});
    auto& bt = label(body,
                     "Collected coins, air time and flips all pay out here. Long lines wrap inside "
                     "the panel,\nand line breaks start a new line.",
                     24);
    bt.alignment = Text::HAlign::Left;
    bt.verticalAlignment = Text::VAlign::Top;

    GameObject& badge = element("Badge", pt, {0.5f, 0}, {0, 150}, {500, 120});
    // The demo component is given only the panel's own PanelAnim, so toggle() does not call this
    // one directly.
    auto& ba = badge.addComponent<PanelAnim>();
    ba.fade = true;
    ba.scaleFrom = 0.3f;
    ba.duration = 0.8f;
    const Image::Icon icons[] = {Image::Icon::Star,  Image::Icon::Check,   Image::Icon::Play,
                                 Image::Icon::Pause, Image::Icon::Restart, Image::Icon::Close};
    // The centres start at 45 and are 82 apart, so the last is at 455. With icons 64 wide the row
    // runs from 13 to 487, evenly inside the badge's 500. A seventh icon would not fit.
    for (int i = 0; i < 6; ++i) {
        GameObject& ic = element("Icon" + std::to_string(i), badge.transform(), {0, 0.5f},
                                 {45.0f + 82.0f * float(i), 10}, {64, 64});
        auto& im = ic.addComponent<Image>();
        im.shape = Image::Shape::Icon;
        im.icon = icons[i];
        // Only the first icon, the star, is tinted gold; white leaves the others untinted.
        im.color = i == 0 ? glm::vec4(1, 0.8f, 0.1f, 1) : glm::vec4(1);
    }
    GameObject& bar = element("Progress", pt, {0.5f, 0}, {-60, 50}, {380, 22});
    auto& bi = bar.addComponent<Image>();
    bi.shape = Image::Shape::RoundedRect;
    bi.cornerRadius = 11;
    bi.color = {0.95f, 0.45f, 0.2f, 1};
    bi.fillMethod = Image::Fill::Horizontal;
    bi.fillAmount = 0.7f;
    GameObject& ringObj = element("Ring", pt, {1, 0}, {-60, 60}, {70, 70});
    auto& ri = ringObj.addComponent<Image>();
    ri.shape = Image::Shape::Circle;
    ri.color = {0.3f, 0.85f, 0.45f, 1};
    ri.fillMethod = Image::Fill::Radial;
    ri.fillAmount = 0.6f;
    demo.ring = &ri;
    // Hidden last, once its children are built. This has to agree with shown_ starting as false,
    // or the first click would ask to show a panel that is already visible.
    panel.setActive(false);

    // On-screen controls, as a phone would show them.
    GameObject& stick = element("Stick", canvas, {0, 0}, {100, 85}, {130, 130});
    auto& si = stick.addComponent<Image>();
    si.shape = Image::Shape::Circle;
    si.color = {1, 1, 1, 0.25f};
    GameObject& knob = element("Knob", stick.transform(), {0.5f, 0.5f}, {0, 0}, {56, 56});
    auto& ki = knob.addComponent<Image>();
    ki.shape = Image::Shape::Circle;
    ki.color = {1, 1, 1, 0.7f};
    // The knob lies on top of the stick, so it is left out of pointer hits and a touch on it
    // reaches the stick, which carries the TouchStick.
    ki.raycastTarget = false;
    stick.addComponent<TouchStick>().knob = knob.getComponent<RectTransform>();
    // Its edges are 35 from the side and 20 from the bottom of the canvas, the same margins as the
    // stick has on the left: 90 - 55 and 75 - 55 here, 100 - 65 and 85 - 65 there.
    GameObject& jump = element("Jump", canvas, {1, 0}, {-90, 75}, {110, 110});
    auto& ji = jump.addComponent<Image>();
    ji.shape = Image::Shape::Circle;
    ji.color = {1, 1, 1, 0.3f};
    childLabel(jump, "JUMP", 24);
    // The button is tied to input by the axis name; the word on its label plays no part in that.
    jump.addComponent<TouchButton>().axis = "Fire1";
}

} // namespace

scenetable::Steps scenetable::uiDemo() {
    return {nullptr, build};
}
