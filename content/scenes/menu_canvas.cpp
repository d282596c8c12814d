// The menu's canvas: the upper bar, the welcome reward, main panel, garage, modes, level
// pages, the purchase and out-of-coins panels, settings, info, gifts, privacy, quit and the
// loading screens. Every button is named after what it does.
#include "content/levels/level_preview.h"
#include "content/prefabs/bikes.h"
#include "content/scenes/classic_scenes.h"
#include "content/scenes/first_scene.h"
#include "content/scenes/level_ui.h"
#include "content/scenes/menu_controls.h"
#include "content/scenes/menu_scene.h"
#include "content/scenes/mode_picture.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/sound_bank.h"
#include "engine/core/user_settings.h"
#include "engine/render/quality.h"
#include "engine/ui/canvas.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/event_system.h"
#include "engine/ui/slider.h"
#include "engine/ui/ui_group.h"
#include "game/ads/dozen_video_manager.h"
#include "game/ads/rewarded_video_manager.h"
#include "game/menu/garage_checker.h"
#include "game/menu/level_panel_status.h"
#include "game/menu/level_status.h"
#include "game/menu/lock_artwork.h"
#include "game/menu/mode_status.h"
#include "game/menu/player_scroller.h"
#include "game/menu/share_script.h"
#include "game/menu/ui_manager.h"
#include "game/menu/unlock_car.h"
#include "game/menu/unlock_mode.h"
#include "game/progress/currency_manager.h"
#include "game/progress/economy_system.h"
#include "game/replay/ghost_source.h"
#include "game/scenes/animation_controller.h"
#include "game/scenes/build_list.h"
#include "game/scenes/loading_bar_animation.h"
#include "game/scenes/loading_panel.h"
#include "game/scenes/loading_scene.h"
#include "game/scenes/loading_text.h"
#include "game/scenes/settings.h"
#include "game/scenes/sound_manager.h"
#include "game/scenes/text_animator.h"
#include "game/ui/color_animator.h"
#include "game/ui/panel_swap.h"
#include "game/ui/shine_animator.h"
#include "game/ui/ui_animator.h"
#include "game/ui/ui_fader.h"
#include "platform/pref_store.h"
#include "platform/remote_settings.h"

using namespace engine;
using namespace levelui;
using Icon = Image::Icon;

namespace menuscene {
namespace {

// One colour per mode, used on its mode card and on its level panel's title.
const glm::vec4 kModeColours[3] = {rgba8(166, 33, 17, 255), rgba8(28, 104, 196, 255),
                                   rgba8(116, 52, 170, 255)};
// The array index is the mode number. These words are more than captions: modePanel also hands
// them to ModeStatus::modeName and ModeUnlock2, and ModeTitle builds "Sky levels" and the like
// from them, so rewording one changes what those classes receive.
const char* const kModeNames[3] = {"Classic", "Sky", "City"};
const char* const kModeBlurbs[3] = {"Ramps, planks and containers", "Platforms high above the clouds",
                                    "Rooftops and streets at night"};
// Given to a level tile twice, as the colour its background is built with and as
// LevelStatus::activeColor, so the two agree.
const glm::vec4 kLevelOpen = rgba8(196, 70, 24, 255);

// The working set handed from builder to builder. It owns nothing, and it is a local of
// buildCanvas, so a button callback must not capture it: the builders copy the pointers they need
// into Ref values and capture those. The levels field starts null and is set by levelPanel.
struct Menu {
    UIManager* ui = nullptr;
    UIAnimator* anim = nullptr;
    SoundManager* sound = nullptr;
    AnimationController* moves = nullptr;
    LevelPanelStatus* levels = nullptr;
    Transform* canvas = nullptr;
};

// Every button clicks, then does its job.
Button& menuButton(Menu& m, const std::string& name, Transform& parent, glm::vec2 anchor, glm::vec2 pos,
                   glm::vec2 size, const std::string& caption, glm::vec4 colour,
                   std::function<void()> onClick, Icon which = Icon::None) {
    // A Ref taken out of the menu struct, because the callback lives on after buildCanvas has
    // returned. The callback tests it before use, so a press without a sound manager still runs
    // onClick, just silently.
    Ref<SoundManager> sound = m.sound;
    return button(
        name, parent, anchor, pos, size, caption, colour,
        [sound, onClick = std::move(onClick)] {
            if (sound) sound->SoundButtonPress();
            onClick();
        },
        which);
}

// A full-screen panel without a dimmer (the 3D garage shows through), sliding from a side.
GameObject& sidePanel(const std::string& name, Transform& canvas, PanelAnim::Side from) {
    // Gives back the root object, so callers fetch its PanelAnim with getComponent and register
    // that. The root is switched off as the last step, which keeps each side panel hidden until
    // something slides it in. The caller then fills it with children while it is inactive.
    GameObject& root = createObject(name, &canvas);
    root.addComponent<RectTransform>().stretch();
    auto& a = root.addComponent<PanelAnim>();
    a.slideFrom = from;
    a.slideDistance = 900.0f;
    a.duration = 0.45f;
    a.fade = true;
    root.setActive(false);
    return root;
}

// The title is a child of the card under the fixed name "Title", and it is not part of the
// returned Panel. purchasePanels finds it again by that name, so renaming it here breaks the mode
// purchase panel. The title box is 60 narrower than the card: a card 620 wide gets 560.
Panel modal(const std::string& name, Transform& canvas, glm::vec2 size, const std::string& title) {
    Panel p = modalPanel(name, canvas, size, false);
    labelAt("Title", *p.card, {0.5f, 1.0f}, {0, -48}, {size.x - 60, 56}, title, 38.0f, true, colours::gold);
    return p;
}

// Serves both as a read-only gauge (bike stats, loading covers) and as a volume slider, chosen by
// interactable. The corner radius is half the height, which rounds the ends fully: a bar 24 high
// gets a radius of 12.
Slider& bar(const std::string& name, Transform& parent, glm::vec2 anchor, glm::vec2 pos, glm::vec2 size,
            glm::vec4 colour, bool interactable) {
    GameObject& go = element(name, parent, anchor, pos, size);
    box(go, {0.04f, 0.05f, 0.09f, 0.9f}, size.y * 0.5f);
    // The fill starts stretched over the whole track and is handed to the Slider as fillRect. It
    // takes no raycasts, so a press on the coloured part is left for the track beneath.
    GameObject& fill = createObject("Fill", &go.transform());
    fill.addComponent<RectTransform>().stretch();
    box(fill, colour, size.y * 0.5f).raycastTarget = false;
    auto& s = go.addComponent<Slider>();
    s.fillRect = fill.getComponent<RectTransform>();
    s.interactable = interactable;
    // A gauge must not be a stop for keyboard or pad navigation either, so navigable follows
    // interactable.
    s.navigable = interactable;
    // A gauge gets no handle at all. For a real slider the handle is a circle 14 larger than the
    // bar's height, so a bar 22 high has a handle 36 across that stands out above and below the
    // track.
    if (interactable) {
        GameObject& handle =
            element("Handle", go.transform(), {0.5f, 0.5f}, {0, 0}, {size.y + 14, size.y + 14});
        auto& h = handle.addComponent<Image>();
        h.shape = Image::Shape::Circle;
        s.handleRect = handle.getComponent<RectTransform>();
        s.targetGraphic = &h;
    }
    return s;
}

// A padlock drawn from shapes, on a dark disc: the lock marks of bikes, modes and levels.
struct LockMarks {
    // The disc and the padlock are siblings, not parent and child, so hiding a lock mark means
    // switching off both objects.
    GameObject* circle = nullptr;
    GameObject* lock = nullptr;
};
// All parts scale with size: at 100 the padlock box is 50 by 56. The shackle is a full white
// circle with a smaller dark one on top, which leaves a ring, and the body comes last to cover the
// ring's lower part. The hole has the disc's colour but is opaque, so it hides the white behind
// it. Nothing here takes raycasts, so presses go through to the button underneath.
LockMarks lockMarks(Transform& parent, glm::vec2 anchor, glm::vec2 pos, float size) {
    LockMarks out;
    GameObject& circle = element("Circle", parent, anchor, pos, {size, size});
    auto& ci = circle.addComponent<Image>();
    ci.shape = Image::Shape::Circle;
    ci.color = {0.05f, 0.06f, 0.1f, 0.85f};
    ci.raycastTarget = false;
    GameObject& lock = element("LockIcon", parent, anchor, pos, {size * 0.5f, size * 0.56f});
    GameObject& shackle =
        element("Shackle", lock.transform(), {0.5f, 1.0f}, {0, -size * 0.12f}, {size * 0.34f, size * 0.34f});
    auto& sh = shackle.addComponent<Image>();
    sh.shape = Image::Shape::Circle;
    sh.raycastTarget = false;
    GameObject& hole = element("Hole", shackle.transform(), {0.5f, 0.5f}, {0, 0}, {size * 0.2f, size * 0.2f});
    auto& ho = hole.addComponent<Image>();
    ho.shape = Image::Shape::Circle;
    ho.color = {0.05f, 0.06f, 0.1f, 1.0f};
    ho.raycastTarget = false;
    GameObject& body =
        element("Body", lock.transform(), {0.5f, 0.0f}, {0, size * 0.17f}, {size * 0.5f, size * 0.34f});
    box(body, colours::white, 6.0f).raycastTarget = false;
    out.circle = &circle;
    out.lock = &lock;
    return out;
}

// The upper bar comes in after the wallet has shown the balance on every active display:
// the coin label asks for it again whenever it appears.
class CoinDisplay : public Cloneable<CoinDisplay> {
public:
    void onEnable() override {
        // Without a wallet the call is skipped and the label keeps its text, which is the "0" from
        // upperBar at first.
        if (CurrencyManager* wallet = CurrencyManager::Instance()) wallet->ShowCurrencyValues();
    }
};

void upperBar(Menu& m, Transform& canvas) {
    GameObject& barObj = createObject("UpperBar", &canvas);
    auto& rt = barObj.addComponent<RectTransform>();
    // The anchors pin the bar to both top corners, so its width follows the canvas and the 0 in
    // sizeDelta adds nothing to it. With the pivot on the top edge, the 84 of height hangs down
    // from the top of the screen.
    rt.anchorMin = {0, 1};
    rt.anchorMax = {1, 1};
    rt.pivot = {0.5f, 1};
    rt.sizeDelta = {0, 84};
    box(barObj, {0.05f, 0.06f, 0.11f, 0.82f}, 0.0f);
    auto& slide = barObj.addComponent<PanelAnim>();
    slide.slideFrom = PanelAnim::Side::Top;
    slide.slideDistance = 120;
    slide.duration = 0.4f;
    // Hidden until something slides it in, which is also what delays the coin label's first
    // onEnable.
    barObj.setActive(false);
    Transform& t = barObj.transform();
    auto& title =
        labelAt("GameTitle", t, {0, 0.5f}, {150, 0}, {260, 60}, "FLIPRIDE", 40, true, colours::orange);
    title.effect = Text::Effect::Outline;
    // Energy icons.
    GameObject& energy = element("Energy", t, {0.5f, 0.5f}, {-60, 0}, {420, 44});
    box(energy, colours::chip, 22);
    auto& eco = energy.addComponent<EconomySystem>();
    // One icon for each unit of full energy, from left to right at x 30, 60, 90 and so on, handed
    // to EconomySystem in that order and switched off at first. The chip is 420 wide, so 13 icons
    // fit (the last one centred at 390); a larger fullEnergy needs a wider chip or a smaller step.
    for (int i = 0; i < EconomySystem::fullEnergy; ++i) {
        GameObject& e = element("EnergyIcon" + std::to_string(i + 1), energy.transform(), {0, 0.5f},
                                {30 + 30.0f * float(i), 0}, {20, 26});
        box(e, colours::green, 6).raycastTarget = false;
        e.setActive(false);
        eco.energySprites.emplace_back(&e);
    }
    // The coin display.
    GameObject& coins = element("Coins", t, {1, 0.5f}, {-150, 0}, {230, 52});
    box(coins, colours::chip, 26);
    coinIcon(coins.transform(), {0, 0.5f}, {28, 0}, 34);
    GameObject& value = element("CoinValue", coins.transform(), {0, 0.5f}, {130, 0}, {150, 44});
    // Nothing here passes this label to the wallet directly. The tag is what sets it apart from
    // the other labels, so it has to stay when the display is restyled.
    value.tag = "CurrencyIndicator";
    value.addComponent<CoinDisplay>();
    label(value, "0", 32, true, colours::gold).alignment = Text::HAlign::Right;
    // Free coins for a video, next to the balance they go into.
    Ref<UIManager> ui = m.ui;
    // The string tells ShowRewarded which reward the video is for. The out-of-coins panel uses the
    // same "Coin", while other buttons send "SkipMain", "Car" or "Dozen".
    menuButton(
        m, "FreeCoinsVideo", t, {1, 0.5f}, {-305, 0}, {60, 60}, "", colours::green,
        [ui] { ui->ShowRewarded("Coin"); }, Icon::Play);
}

void welcomeReward(Menu& m) {
    Panel p = modal("1stTimeReward", *m.canvas, {620, 420}, "Welcome, rider!");
    labelAt("Body", *p.card, {0.5f, 0.5f}, {0, 50}, {540, 110},
            "Every mode is open with its first level.\nHere are coins to start your garage:", 26, false,
            colours::soft);
    GameObject& amount = element("Amount", *p.card, {0.5f, 0.5f}, {0, -40}, {260, 70});
    box(amount, colours::chip, 24);
    coinIcon(amount.transform(), {0, 0.5f}, {40, 0}, 44);
    // This is a caption and nothing more: the amount paid out is up to UIManager::ClaimReward, so
    // a change there has to be repeated here.
    labelAt("Value", amount.transform(), {0.5f, 0.5f}, {24, 0}, {160, 60}, "2000", 44, true, colours::gold);
    Ref<UIManager> ui = m.ui;
    Ref<PanelAnim> self = p.anim;
    menuButton(
        m, "ClaimReward", *p.card, {0.5f, 0}, {0, 70}, {300, 76}, "Claim", colours::green,
        [ui, self] {
            // The reward is claimed first, then this panel leaves and the main panel enters.
            // MainPanel is looked up by name at the moment of the press, so this builder needs no
            // pointer to it.
            ui->ClaimReward();
            ui->PanelAnimOut(self);
            ui->PanelAnimIn(ui->panelNamed("MainPanel"));
        },
        Icon::Check);
}

void mainPanel(Menu& m) {
    GameObject& panel = sidePanel("MainPanel", *m.canvas, PanelAnim::Side::Left);
    // UIAnimator gets the panel through this field, and MainAnimator("in") and ("out") are how the
    // other panels bring it back or send it away.
    m.anim->mainPanel = panel.getComponent<PanelAnim>();
    Transform& t = panel.transform();
    GameObject& col = element("Menu", t, {0, 0.5f}, {250, -30}, {400, 520});
    box(col, {0.06f, 0.07f, 0.13f, 0.8f}, 28);
    Ref<UIAnimator> anim = m.anim;
    Ref<AnimationController> moves = m.moves;
    // Each step between menu screens has two halves: UIAnimator swaps the panels and
    // AnimationController moves the scene behind them. The side panels let the garage show
    // through, so a button that does one half without the other leaves the picture and the panel
    // out of step.
    Button& play = menuButton(
        m, "Play", col.transform(), {0.5f, 1}, {0, -80}, {320, 96}, "PLAY", colours::orange,
        [anim, moves] {
            anim->MainAnimator("out");
            anim->GarageAnimator("in");
            moves->GoToGarage();
        },
        Icon::Play);
    // A shine sweeps over the play button now and then.
    {
        // Nothing clips the strip, so its path has to stay on the button. It travels between x 30
        // and 290 on a button 320 wide; tilted by 14 degrees it reaches about 23 to each side, so
        // it covers roughly 7 to 313. Widening the strip or the button means moving both markers,
        // which are empty objects used only for their positions.
        GameObject& clip = element("Shine", play.gameObject().transform(), {0, 0.5f}, {-20, 0}, {26, 88});
        box(clip, {1, 1, 1, 0.28f}, 8).raycastTarget = false;
        clip.transform().setLocalEulerAngles({0, 0, -14});
        GameObject& a = element("ShineStart", play.gameObject().transform(), {0, 0.5f}, {30, 0}, {1, 1});
        GameObject& b = element("ShineEnd", play.gameObject().transform(), {0, 0.5f}, {290, 0}, {1, 1});
        auto& shine = play.gameObject().addComponent<ShineAnimator>();
        shine.shineObject = &clip;
        shine.startPos = &a.transform();
        shine.endPos = &b.transform();
        shine.timeInterval = 1.0f;
        shine.pauseTimer = 2.0f;
    }
    // The column's running position, lowered by 80 for each button: settings at -200, info at
    // -280, share at -360, privacy at -440. The last one ends at -472, inside the column's height
    // of 520.
    float y = -200;
    menuButton(m, "OpenSettings", col.transform(), {0.5f, 1}, {0, y}, {320, 64}, "Settings", colours::grey,
               [anim] { anim->SettingsAnimator("in"); });
    y -= 80;
    menuButton(m, "OpenInfo", col.transform(), {0.5f, 1}, {0, y}, {320, 64}, "Info", colours::grey,
               [anim] { anim->InfoAnimator("in"); });
    y -= 80;
    // Built with an empty action because ShareScript sits on this very button and cannot exist
    // before it. The real action is added as a second listener once the script is set up, and the
    // first one still gives the click sound.
    Button& share =
        menuButton(m, "Share", col.transform(), {0.5f, 1}, {0, y}, {320, 64}, "Share", colours::blue, [] {});
    auto& shareScript = share.gameObject().addComponent<ShareScript>();
    shareScript.gameName = "FlipRide";
    shareScript.gameLink = "https://flipride.example/get";
    {
        // Placed on the panel rather than in the column, so it can be 640 wide along the bottom.
        // It starts hidden and is handed to ShareScript.
        GameObject& notice = element("ShareNotice", t, {0.5f, 0}, {0, 60}, {640, 56});
        box(notice, colours::chip, 24).raycastTarget = false;
        labelAt("Text", notice.transform(), {0.5f, 0.5f}, {0, 0}, {620, 44},
                "Copied the game's title and link to the clipboard", 24, false, colours::white);
        notice.setActive(false);
        shareScript.notice = &notice;
    }
    Ref<ShareScript> sharer = &shareScript;
    share.onClick.addListener([sharer] { sharer->shareText(); });
    y -= 80;
    menuButton(m, "Privacy", col.transform(), {0.5f, 1}, {0, y}, {320, 64}, "Privacy", colours::grey,
               [anim] { anim->PrivacyAnimator("in"); });

    // The gift button of the twelve-video offer blinks gently at the bottom right.
    Button& gift = menuButton(
        m, "OpenGifts", t, {1, 0}, {-140, 120}, {200, 84}, "Gifts", colours::gold,
        [anim] { anim->GiftAnimator("in"); }, Icon::Star);
    auto& blink = gift.gameObject().addComponent<ColorAnimator>();
    // The same gold the button was built with, so the blink begins without a jump in colour.
    blink.startColor = colours::gold;
    blink.endColor = {1.0f, 0.62f, 0.10f, 1.0f};
    blink.timeInterval = 0.6f;
    m.ui->giftButton = &gift.gameObject();
    Ref<UIManager> ui = m.ui;
    // The main panel leaves before the question appears, which is why the "Stay" button has to
    // bring it back. QuitPanel is built later, in smallPanels; looking it up by name on the press
    // makes that order harmless.
    menuButton(m, "ShowQuit", t, {1, 0}, {-140, 40}, {200, 56}, "Quit", colours::red, [ui] {
        ui->PanelAnimOut(ui->panelNamed("MainPanel"));
        ui->PanelAnimIn(ui->panelNamed("QuitPanel"));
    });
}

// Keeps the garage's caption on the shown bike's name.
class ShownBikeName : public Cloneable<ShownBikeName> {
public:
    // Asks the scroller every frame instead of waiting to be told of a change, so any way of
    // switching bikes is picked up. The text comes from the shown object's own name, passed
    // through templateNameOf. As long as no bike is shown the label keeps its text, at first the
    // "Moto1" it was built with.
    void onUpdate() override {
        auto* text = gameObject().getComponent<Text>();
        if (!text || !PlayerScroller::Instance || !PlayerScroller::Instance->_instance) return;
        text->setText(UIManager::templateNameOf(PlayerScroller::Instance->_instance->name));
    }
};

// Builds one tuning row and fills five fields of UIManager through the reference parameters, which
// is how the manager comes to know these widgets. The caption is for the player, while word names
// the objects and is the argument of UpgradeBike, so "Acceleration" goes with "Acc" and the two
// must not be mixed up.
void statRow(Menu& m, Transform& card, int row, const std::string& caption, const std::string& word,
             Ref<Slider>& barField, Ref<Text>& count, Ref<Text>& count2, Ref<Text>& price, glm::vec4 colour) {
    // Rows are 70 apart below the card's heading: -86, -156, -226 and -296. The fourth ends at
    // -327, just above the hint at the foot of the 380-high card, so a fifth row would need a
    // taller card.
    const float y = -86 - 70.0f * float(row);
    GameObject& r = element("Stat" + word, card, {0.5f, 1}, {0, y}, {560, 62});
    box(r, {1, 1, 1, 0.05f}, 16).raycastTarget = false;
    auto& name =
        labelAt("Name", r.transform(), {0, 0.5f}, {82, 10}, {150, 30}, caption, 20, true, colours::white);
    name.alignment = Text::HAlign::Left;
    auto& c =
        labelAt("Count", r.transform(), {0, 0.5f}, {82, -14}, {150, 24}, "0/ 10", 18, false, colours::soft);
    c.alignment = Text::HAlign::Left;
    count = &c;
    barField = &bar("Bar", r.transform(), {0, 0.5f}, {262, 0}, {170, 16}, colour, false);
    Ref<UIManager> ui = m.ui;
    Button& up = menuButton(m, "UpgradeBike_" + word, r.transform(), {1, 0.5f}, {-66, 0}, {120, 54}, "",
                            colours::green, [ui, word] { ui->UpgradeBike(word); });
    // The count appears twice, next to the bar and again on the upgrade button, each with its own
    // field. Whoever updates one has to update the other.
    auto& c2 = labelAt("Count", up.gameObject().transform(), {0.5f, 1}, {0, -13}, {110, 20}, "0/ 10", 15,
                       false, colours::white);
    count2 = &c2;
    coinIcon(up.gameObject().transform(), {0, 0}, {20, 17}, 18);
    auto& p = labelAt("Price", up.gameObject().transform(), {0.5f, 0}, {10, 17}, {80, 24}, "0", 20, true,
                      colours::white);
    price = &p;
}

void garagePanel(Menu& m) {
    GameObject& panel = sidePanel("GaragePanel", *m.canvas, PanelAnim::Side::Bottom);
    m.anim->garagePanel = panel.getComponent<PanelAnim>();
    panel.addComponent<GarageChecker>();
    Transform& t = panel.transform();
    auto& title = labelAt("BikeName", t, {0.5f, 1}, {0, -130}, {400, 60}, "Moto1", 46, true, colours::white);
    title.effect = Text::Effect::Outline;
    title.gameObject().addComponent<ShownBikeName>();

    // The tuning card carries its own hint, so nothing is written across the rider.
    GameObject& card = element("Stats", t, {0, 0}, {330, 210}, {600, 380});
    box(card, {0.06f, 0.07f, 0.13f, 0.86f}, 26);
    labelAt("Title", card.transform(), {0.5f, 1}, {0, -34}, {540, 40}, "Tuning", 30, true, colours::gold);
    labelAt("Hint", card.transform(), {0.5f, 0}, {0, 22}, {540, 26}, "Upgrades are kept for each bike", 18,
            false, colours::soft);
    // A plain reference for filling in fields while building. The button callbacks below use
    // uiRef, a Ref copy, since they run long after this function has ended.
    UIManager& ui = *m.ui;
    statRow(m, card.transform(), 0, "Speed", "Speed", ui.speedOfBikeSlider, ui.speedUpgradesIndicator,
            ui.speedUpgradesIndicator2, ui.CostspeedUpgradesIndicator, colours::orange);
    statRow(m, card.transform(), 1, "Acceleration", "Acc", ui.accelerationOfBikeSlider,
            ui.accUpgradesIndicator, ui.accUpgradesIndicator2, ui.CostaccUpgradesIndicator, colours::green);
    statRow(m, card.transform(), 2, "Air spin", "Air", ui.inAirRotationOfBikeSlider,
            ui.inAirUpgradesIndicator, ui.inAirUpgradesIndicator2, ui.CostinAirUpgradesIndicator,
            colours::blue);
    statRow(m, card.transform(), 3, "Wheelie", "Wheel", ui.wheelieStrengthOfBikeSlider,
            ui.wheelUpgradesIndicator, ui.wheelUpgradesIndicator2, ui.CostwheelUpgradesIndicator,
            colours::gold);

    // Created without a parent, outside the canvas, so hiding the garage panel does not switch the
    // scroller off and its chosen bike is still at hand on the other screens.
    auto* scroller = &createObject("PlayerScroller").addComponent<PlayerScroller>();
    Ref<PlayerScroller> sc = scroller;
    menuButton(
        m, "ChangePlayerCar_Back", t, {0.5f, 0.5f}, {-290, 90}, {84, 84}, "", colours::grey,
        [sc] { sc->ChangePlayerCar_Back(); }, Icon::Back);
    menuButton(
        m, "ChangePlayerCar_Next", t, {0.5f, 0.5f}, {290, 90}, {84, 84}, "", colours::grey,
        [sc] { sc->ChangePlayerCar_Next(); }, Icon::Next);
    // The padlock of a locked bike sits over its unlock button, clear of the rider.
    LockMarks marks = lockMarks(t, {1, 0}, {-190, 196}, 100);
    // The panel is built in the state for a bike the player owns: no padlock, the choose button
    // on, the unlock button off. UIManager receives all four objects below, so it can switch
    // between this state and the locked one.
    marks.circle->setActive(false);
    marks.lock->setActive(false);
    ui.circle = marks.circle;
    ui.lockIcon = marks.lock;

    Ref<UIManager> uiRef = m.ui;
    Ref<UIAnimator> anim = m.anim;
    Ref<AnimationController> moves = m.moves;
    // The bike is selected first, then the garage panel gives way to the mode panel and the scene
    // moves along.
    Button& next = menuButton(
        m, "SelectVehicle", t, {1, 0}, {-190, 80}, {300, 84}, "Choose bike", colours::green,
        [uiRef, anim, moves] {
            uiRef->SelectVehicle();
            anim->GarageAnimator("out");
            anim->ModeAnimator("in");
            moves->GoToLevels();
        },
        Icon::Next);
    ui.nextButton = &next.gameObject();
    // It has the same place and size as the choose button, so just one of the two may be active at
    // a time. carPurchasePanel is still empty here, as purchasePanels runs later; the callback
    // reads it on the press, when it has been set.
    Button& unlock = menuButton(m, "UnlockBike", t, {1, 0}, {-190, 80}, {300, 84}, "Unlock bike",
                                colours::orange, [uiRef] { uiRef->PanelAnimIn(uiRef->carPurchasePanel); });
    unlock.gameObject().setActive(false);
    ui.unlockButton = &unlock.gameObject();
    menuButton(
        m, "BackToMain", t, {0, 1}, {90, -130}, {130, 60}, "Back", colours::grey,
        [anim, moves] {
            anim->GarageAnimator("out");
            anim->MainAnimator("in");
            moves->BackToMain();
        },
        Icon::Back);
}

void modePanel(Menu& m) {
    GameObject& panel = sidePanel("ModePanel", *m.canvas, PanelAnim::Side::Right);
    m.anim->modePanel = panel.getComponent<PanelAnim>();
    Transform& t = panel.transform();
    auto& h =
        labelAt("Heading", t, {0.5f, 1}, {0, -130}, {700, 60}, "Choose a mode", 44, true, colours::white);
    h.effect = Text::Effect::Outline;
    Ref<UIManager> ui = m.ui;
    Ref<UIAnimator> anim = m.anim;
    Ref<AnimationController> moves = m.moves;
    for (int mode = 0; mode < 3; ++mode) {
        // Cards stand at x -380, 0 and 380. At 330 wide that leaves a gap of 50 between
        // neighbours.
        const float x = -380.0f + 380.0f * float(mode);
        GameObject& cardObj = element("Mode" + std::to_string(mode), t, {0.5f, 0.5f}, {x, -20}, {330, 380});
        // The frame is the rim of a larger box behind a smaller one: 330 by 380 under 318 by 368
        // shows 6 on each side. Border therefore has to be created before BG, or it would cover
        // it.
        GameObject& border = element("Border", cardObj.transform(), {0.5f, 0.5f}, {0, 0}, {330, 380});
        box(border, colours::white, 30).raycastTarget = false;
        GameObject& bg = element("BG", cardObj.transform(), {0.5f, 0.5f}, {0, 0}, {318, 368});
        box(bg, kModeColours[mode], 26);
        GameObject& upper = element("UpperBorder", cardObj.transform(), {0.5f, 1}, {0, -26}, {260, 8});
        box(upper, colours::white, 4).raycastTarget = false;
        GameObject& lights = element("Lights", cardObj.transform(), {0.5f, 0}, {0, 40}, {200, 16});
        // Five dots, 40 apart, at x 20 to 180, centred in the 200-wide row.
        for (int k = 0; k < 5; ++k) {
            GameObject& dot = element("Light" + std::to_string(k), lights.transform(), {0, 0.5f},
                                      {20 + 40.0f * float(k), 0}, {14, 14});
            auto& d = dot.addComponent<Image>();
            d.shape = Image::Shape::Circle;
            d.raycastTarget = false;
        }
        auto& name = labelAt("ModeName", cardObj.transform(), {0.5f, 1}, {0, -76}, {300, 60},
                             kModeNames[mode], 44, true);
        labelAt("Blurb", cardObj.transform(), {0.5f, 1}, {0, -130}, {280, 56}, kModeBlurbs[mode], 20, false,
                colours::white);
        modecard::addPicture(cardObj.transform(), mode, {0, -18}, {272, 92});
        modecard::addProgress(cardObj.transform(), mode, LevelPanelStatus::levelsOf(mode), {0, -96}, 220);
        LockMarks marks = lockMarks(cardObj.transform(), {0.5f, 0.5f}, {0, -20}, 90);
        // The whole card is the button, with its background as the part that reacts to the
        // pointer. The listener here just sends the mode panel away; the button is also passed to
        // ModeStatus below as modeButton.
        auto& b = cardObj.addComponent<Button>();
        b.targetGraphic = bg.getComponent<Image>();
        b.onClick.addListener([anim] { anim->ModeAnimator("out"); });
        cardObj.name = "ModeSelect" + std::to_string(mode);

        Button* unlockButton = nullptr;
        // Mode 0 gets no unlock button, so ModeStatus::unlockButton stays null for it. The button
        // belongs to the panel and not to the card, and its top edge at -220 lies below the card's
        // bottom at -210, so a press on it cannot count as choosing the mode.
        if (mode > 0) {
            Ref<GameObject> self = &cardObj;
            const int number = mode;
            const std::string modeName = kModeNames[mode];
            unlockButton = &menuButton(m, "UnlockMode" + std::to_string(mode), t, {0.5f, 0.5f}, {x, -250},
                                       {240, 60}, "Unlock", colours::orange, [self, ui, number, modeName] {
                                           auto* status = self->getComponent<ModeStatus>();
                                           status->ModeUnlock(number);
                                           status->ModeUnlock2(modeName);
                                           ui->PanelAnimIn(ui->modePurchasePanel);
                                       });
        }
        // Added after the unlock button whose callback uses it, which works because the callback
        // looks the component up on the press. Both purchase calls there come before the shared
        // purchase panel opens, so the mode has been passed on by the time it shows.
        auto& status = cardObj.addComponent<ModeStatus>();
        status.modeName = kModeNames[mode];
        status.modeButton = &b;
        status.lockIcon = marks.lock;
        status.circle = marks.circle;
        status.BG = &bg;
        status.lightsIcons = &lights;
        status.borderIcons = &border;
        status.upperBorder = &upper;
        status.modeNameText = &name;
        status.modeNumber = mode;
        status.unlockButton = unlockButton;
        status.activeColor = kModeColours[mode];
    }
    // The lights row tints through its dots.
    menuButton(
        m, "BackToGarage", t, {0, 1}, {90, -130}, {130, 60}, "Back", colours::grey,
        [anim, moves] {
            anim->ModeAnimator("out");
            anim->GarageAnimator("in");
            moves->BackToGarage();
        },
        Icon::Back);
}

// Tints the level panel's title in the colour of the chosen mode.
class ModeTitle : public Cloneable<ModeTitle> {
public:
    // Runs each time the level panel appears, so a newly chosen mode shows without anyone telling
    // the title. Any stored number other than 0 or 1 counts as 2, which keeps the index inside the
    // three-entry tables. The colour is moved 35 percent towards white to read well on the dark
    // card: a channel of 0.4 becomes 0.4 * 0.65 + 0.35 = 0.61.
    void onEnable() override {
        const int mode = platform::PrefStore::getInt("Mode");
        const int i = mode == 0 ? 0 : mode == 1 ? 1 : 2;
        if (auto* text = gameObject().getComponent<Text>()) {
            text->setText(std::string(kModeNames[i]) + " levels");
            text->color = glm::mix(kModeColours[i], glm::vec4(1.0f), 0.35f);
        }
    }
};

void levelPanel(Menu& m) {
    GameObject& panel = sidePanel("LevelPanel", *m.canvas, PanelAnim::Side::Right);
    // The level panel is registered with both the animator and the UI manager; the Back button
    // further down closes it through the manager's field.
    m.anim->levelPanel = panel.getComponent<PanelAnim>();
    m.ui->levelPanel = panel.getComponent<PanelAnim>();
    Transform& t = panel.transform();
    // Narrow enough that the Back button above its corner stays clear of it.
    GameObject& card = element("Card", t, {0.5f, 0.5f}, {0, -40}, {960, 540});
    box(card, {0.06f, 0.07f, 0.13f, 0.88f}, 28);
    auto& title = labelAt("ModeTitle", card.transform(), {0.5f, 1}, {0, -44}, {700, 56}, "Levels", 40, true);
    title.gameObject().addComponent<ModeTitle>();
    auto& status = panel.addComponent<LevelPanelStatus>();
    m.levels = &status;
    // Pages: levels 1-10, 11-19 and 20, so the page that holds the player's progress opens.
    const int firstOf[3] = {1, 11, 20}, lastOf[3] = {10, 19, 20};
    // Pointers to the three page fields of LevelPanelStatus, so the loop can fill them by index.
    Ref<PanelAnim>* pages[3] = {&status.panel1, &status.panel2, &status.panel3};
    // Sized up front so that each tile can be stored at its level number less one. The page bounds
    // above have to cover 1 to 20 exactly, or a slot stays empty or a write lands past the end.
    std::vector<Ref<GameObject>> buttons(20);
    Ref<UIManager> ui = m.ui;
    for (int p = 0; p < 3; ++p) {
        GameObject& page =
            element("Page" + std::to_string(p + 1), card.transform(), {0.5f, 0.5f}, {0, -30}, {900, 380});
        auto& pa = page.addComponent<PanelAnim>();
        pa.slideFrom = PanelAnim::Side::Right;
        pa.slideDistance = 300;
        pa.fade = true;
        pa.duration = 0.3f;
        // Each page starts hidden; which one opens is left to LevelPanelStatus, which holds them
        // as panel1 to panel3.
        page.setActive(false);
        *pages[p] = &pa;
        for (int level = firstOf[p]; level <= lastOf[p]; ++level) {
            // Position within the page, laid out in rows of five. Level 14 is on the page starting
            // at 11, so i is 3 and the tile sits at x 180 in the upper row (y 90). Level 19 gives
            // i = 8: column 3 again, but in the lower row at y -90.
            const int i = level - firstOf[p];
            const float x = -360.0f + 180.0f * float(i % 5), y = 90.0f - 180.0f * float(i / 5);
            GameObject& lb = element("SelectLevel" + std::to_string(level), page.transform(), {0.5f, 0.5f},
                                     {x, y}, {150, 150});
            GameObject& border = element("Border", lb.transform(), {0.5f, 0.5f}, {0, 0}, {150, 150});
            box(border, colours::white, 24).raycastTarget = false;
            GameObject& bg = element("BG", lb.transform(), {0.5f, 0.5f}, {0, 0}, {140, 140});
            box(bg, kLevelOpen, 20);
            GameObject& upper = element("UpperBorder", lb.transform(), {0.5f, 1}, {0, -16}, {90, 6});
            box(upper, colours::white, 3).raycastTarget = false;
            GameObject& lights = element("Lights", lb.transform(), {0.5f, 0}, {0, 22}, {60, 10});
            for (int k = 0; k < 3; ++k) {
                GameObject& dot = element("Light" + std::to_string(k), lights.transform(), {0, 0.5f},
                                          {10 + 20.0f * float(k), 0}, {9, 9});
                auto& d = dot.addComponent<Image>();
                d.shape = Image::Shape::Circle;
                d.raycastTarget = false;
            }
            // Built empty; LevelStatus receives it as levelName together with the level number.
            auto& caption = labelAt("LevelName", lb.transform(), {0.5f, 0.5f}, {0, 4}, {140, 50}, "", 26,
                                    true, colours::white);
            caption.effect = Text::Effect::Outline;
            LevelPreview::addTo(lb, level);
            // Comes after the preview so that the padlock lies over the picture. The number below
            // is a child of the padlock, so it appears and disappears with it and needs no
            // switching of its own.
            LockMarks marks = lockMarks(lb.transform(), {0.5f, 0.5f}, {0, 0}, 90);
            // A locked tile still says which level it is, under its padlock.
            labelAt("Number", marks.lock->transform(), {0.5f, 0.0f}, {0, -9}, {60, 24}, std::to_string(level),
                    21, true, colours::white);
            auto& b = lb.addComponent<Button>();
            b.targetGraphic = bg.getComponent<Image>();
            // The level number is captured by value, so each tile keeps its own.
            b.onClick.addListener([ui, level] { ui->SelectLevel(level); });
            auto& ls = lb.addComponent<LevelStatus>();
            ls.levelButton = &b;
            ls.lockIcon = marks.lock;
            ls.circle = marks.circle;
            ls.BG = &bg;
            ls.lightsIcons = &lights;
            ls.borderIcons = &border;
            ls.upperBorder = &upper;
            ls.levelName = &caption;
            ls.levelNumber = level;
            ls.activeColor = kLevelOpen;
            buttons[size_t(level - 1)] = &lb;
        }
    }
    // The list is copied across once all three pages are done, with level 1 at index 0.
    status.levelsButtons = buttons;
    Ref<LevelPanelStatus> levels = &status;
    // Page turning: from the page showing to its neighbour.
    // Pages without a shown level button (the city set has no 20th level) are passed over.
    auto turn = [levels](int step) {
        // The pages are read from the status on each press, not remembered from the time of
        // building.
        Ref<PanelAnim> shown[3] = {levels->panel1, levels->panel2, levels->panel3};
        // A page counts as having levels if one of its direct children is switched on. The test
        // uses activeSelf, the child's own flag, so it gives the right answer for pages that are
        // hidden at the moment. A missing page counts as empty.
        auto hasLevels = [](const Ref<PanelAnim>& page) {
            if (!page) return false;
            for (Transform* child : page->transform().children())
                if (child->gameObject().activeSelf()) return true;
            return false;
        };
        // If no page is on, the first counts as current. If two are on, as may happen while one is
        // still sliding out, the later one wins.
        int current = 0;
        for (int i = 0; i < 3; ++i)
            if (shown[i] && shown[i]->gameObject().activeSelf()) current = i;
        int next = current;
        // Adding 3 before the remainder keeps the index from going negative: stepping back from 0
        // gives (0 - 1 + 3) % 3 = 2. With the third page empty, stepping forward from index 1
        // skips 2 and stops at 0. The third try lands on the current page again, so with nowhere
        // else to go next equals current and the function returns without moving anything.
        for (int tries = 0; tries < 3; ++tries) {
            next = (next + step + 3) % 3;
            if (hasLevels(shown[next])) break;
        }
        if (next == current) return;
        // Every other page still showing is sent out, not just the current one, so quick presses
        // do not leave two pages on top of each other.
        for (int i = 0; i < 3; ++i)
            if (i != next && shown[i] && shown[i]->gameObject().activeSelf()) levels->PanelAnimOut(shown[i]);
        levels->PanelAnimIn(shown[next]);
    };
    Button& back = menuButton(
        m, "PageBack", card.transform(), {0, 0.5f}, {-10, -30}, {70, 70}, "", colours::grey,
        [turn] { turn(-1); }, Icon::Back);
    Button& next = menuButton(
        m, "PageNext", card.transform(), {1, 0.5f}, {10, -30}, {70, 70}, "", colours::grey,
        [turn] { turn(1); }, Icon::Next);
    // Both arrows go to LevelPanelStatus as plain objects, back first and next second.
    status.backNextButtons = {&back.gameObject(), &next.gameObject()};
    Ref<UIAnimator> anim = m.anim;
    menuButton(
        m, "BackToModes", t, {0, 1}, {90, -130}, {130, 60}, "Back", colours::grey,
        [ui, anim, levels] {
            // The open page is closed along with the panel. Hiding the panel alone would leave the
            // page's own flag on, and the page turning would later take it for the one showing.
            for (auto page : {levels->panel1, levels->panel2, levels->panel3})
                if (page && page->gameObject().activeSelf()) levels->PanelAnimOut(page);
            ui->PanelAnimOut(ui->levelPanel);
            anim->ModeAnimator("in");
        },
        Icon::Back);
    menuButton(
        m, "SkipLevelVideo", t, {1, 0}, {-170, 60}, {280, 60}, "Skip a level", colours::blue,
        [ui] { ui->ShowRewarded("SkipMain"); }, Icon::Play);
}

void purchasePanels(Menu& m) {
    Ref<UIManager> ui = m.ui;
    // Modes.
    {
        Panel p = modal("UnlockModePanel", *m.canvas, {600, 400}, "Unlock");
        // The modes share this one panel, and the mode cards reach it through this field when an
        // unlock button is pressed.
        m.ui->modePurchasePanel = p.anim;
        auto& um = p.root->addComponent<UnlockMode>();
        // The heading made by modal is handed over as the mode name text, so the word "Unlock" is
        // merely what it says until UnlockMode changes it.
        um.modeNameText = p.card->find("Title")->gameObject().getComponent<Text>();
        labelAt("Body", *p.card, {0.5f, 0.5f}, {0, 60}, {520, 60}, "Open every level of this mode for", 24,
                false, colours::soft);
        // Two price blocks, each with its own Buy button, lie in the same place and start hidden;
        // one at a time is meant to show. Object names count modes from one, so mode 1 is
        // Mode2Price and mode 2 is Mode3Price, while PurchaseMode gets the mode number itself. The
        // price shown is a fixed caption, so it has to be kept equal to what PurchaseMode charges.
        for (int mode = 1; mode <= 2; ++mode) {
            GameObject& price =
                element(mode == 1 ? "Mode2Price" : "Mode3Price", *p.card, {0.5f, 0.5f}, {0, -40}, {520, 150});
            GameObject& chip = element("Chip", price.transform(), {0.5f, 1}, {0, -30}, {240, 60});
            box(chip, colours::chip, 22);
            coinIcon(chip.transform(), {0, 0.5f}, {34, 0}, 36);
            labelAt("Value", chip.transform(), {0.5f, 0.5f}, {20, 0}, {160, 50}, "50000", 36, true,
                    colours::gold);
            Ref<UnlockMode> buyer = &um;
            menuButton(
                m, "PurchaseMode" + std::to_string(mode), price.transform(), {0.5f, 0}, {0, 20}, {260, 64},
                "Buy", colours::green, [buyer, mode] { buyer->PurchaseMode(mode); }, Icon::Check);
            price.setActive(false);
            (mode == 1 ? um.mode2Price : um.mode3Price) = &price;
        }
        Ref<PanelAnim> self = p.anim;
        menuButton(
            m, "CloseUnlockMode", *p.card, {1, 1}, {-40, -40}, {56, 56}, "", colours::red,
            [ui, self] { ui->PanelAnimOut(self); }, Icon::Close);
    }
    // Bikes.
    {
        Panel p = modal("UnlockBikePanel", *m.canvas, {600, 420}, "Unlock this bike");
        m.ui->carPurchasePanel = p.anim;
        auto& uc = p.root->addComponent<UnlockCar>();
        // The two price chips share one spot as well, but here a single Buy button serves both
        // bikes, so the chips are for display. Bike 1 has no chip.
        for (int bike = 2; bike <= 3; ++bike) {
            GameObject& price =
                element("Bike" + std::to_string(bike) + "Price", *p.card, {0.5f, 0.5f}, {0, 40}, {300, 64});
            box(price, colours::chip, 22);
            coinIcon(price.transform(), {0, 0.5f}, {34, 0}, 36);
            labelAt("Value", price.transform(), {0.5f, 0.5f}, {20, 0}, {200, 50}, "10000", 36, true,
                    colours::gold);
            price.setActive(false);
            (bike == 2 ? uc.bike2Price : uc.bike3Price) = &price;
        }
        menuButton(
            m, "PurchaseCar", *p.card, {0.5f, 0}, {-135, 80}, {250, 70}, "Buy", colours::green,
            [] {
                // No bike number is passed: PurchaseCar works from the scroller's own state, the
                // bike it is showing. The scroller is looked up on the press, and without one the
                // button does nothing but click.
                if (PlayerScroller::Instance) PlayerScroller::Instance->PurchaseCar();
            },
            Icon::Check);
        menuButton(
            m, "WatchVideoForBike", *p.card, {0.5f, 0}, {135, 80}, {250, 70}, "Video", colours::blue,
            [ui] { ui->ShowRewarded("Car"); }, Icon::Play);
        Ref<PanelAnim> self = p.anim;
        menuButton(
            m, "CloseUnlockBike", *p.card, {1, 1}, {-40, -40}, {56, 56}, "", colours::red,
            [ui, self] { ui->PanelAnimOut(self); }, Icon::Close);
    }
    // Not enough coins.
    {
        Panel p = modal("OutOfCoinsPanel", *m.canvas, {560, 360}, "Not enough coins");
        // The same panel is registered under two names, since UIManager and UIAnimator each keep
        // their own field for it.
        m.ui->outOfCurrency = p.anim;
        m.anim->outOfCashPanel = p.anim;
        labelAt("Body", *p.card, {0.5f, 0.5f}, {0, 30}, {480, 80},
                "Win levels or watch a video\nfor more coins.", 26, false, colours::soft);
        Ref<PanelAnim> self = p.anim;
        menuButton(m, "WatchVideoForCoins", *p.card, {0.5f, 0}, {-125, 70}, {230, 66}, "Free coins",
                   colours::blue, [ui] { ui->ShowRewarded("Coin"); });
        menuButton(m, "CloseOutOfCoins", *p.card, {0.5f, 0}, {125, 70}, {230, 66}, "OK", colours::grey,
                   [ui, self] { ui->PanelAnimOut(self); });
    }
}

// One volume row: the caption goes left of the middle and the slider right, with y measured down
// from the card's top. The returned slider is what SoundManager is given.
Slider& settingRow(Transform& card, const std::string& name, const std::string& caption, float y) {
    auto& l = labelAt(name + "Label", card, {0.5f, 1}, {-150, y}, {200, 40}, caption, 26, true);
    l.alignment = Text::HAlign::Left;
    return bar(name, card, {0.5f, 1}, {90, y}, {300, 22}, colours::orange, true);
}

// A caption on the left and a dropdown of choices on the right, one settings row.
Dropdown& dropdownRow(Transform& card, const std::string& name, const std::string& caption, float y,
                      std::vector<std::string> options, int value) {
    auto& l = labelAt(name + "Label", card, {0.5f, 1}, {-150, y}, {200, 40}, caption, 26, true);
    l.alignment = Text::HAlign::Left;
    GameObject& dd = element(name, card, {0.5f, 1}, {90, y}, {300, 54});
    box(dd, {0.22f, 0.26f, 0.36f, 1}, 12);
    GameObject& cap = createObject("Caption", &dd.transform());
    cap.addComponent<RectTransform>().stretch(14);
    label(cap, "", 24, true).alignment = Text::HAlign::Left;
    auto& drop = dd.addComponent<Dropdown>();
    drop.options = std::move(options);
    drop.captionText = cap.getComponent<Text>();
    // Set after the options and the caption are in place, because the value is an index into that
    // list. The quiet setter keeps showing the saved choice from counting as the player changing
    // it.
    drop.setValueWithoutNotify(value);
    return drop;
}

void smallPanels(Menu& m) {
    Ref<UIManager> ui = m.ui;
    Ref<UIAnimator> anim = m.anim;
    // Settings: music, effects, quality.
    {
        Panel p = modal("SettingsPanel", *m.canvas, {640, 560}, "Settings");
        m.anim->setingsPanel = p.anim;
        // SoundManager works with these two sliders directly, so no listener is added here.
        m.sound->soundVolume = &settingRow(*p.card, "MusicVolume", "Music", -130);
        m.sound->fxVolume = &settingRow(*p.card, "EffectsVolume", "Effects", -210);
        auto& drop = dropdownRow(*p.card, "Quality", "Graphics", -290, QualitySettings::names(),
                                 QualitySettings::getQualityLevel());
        // The best ride of a level and bike rides beside the player unless this is off.
        auto& ghosts = dropdownRow(*p.card, "Ghosts", "Ghost rides", -370, {"On", "Off"},
                                   UserSettings::getBool(ghost::kEnabledSetting, true) ? 0 : 1);
        // The choices are On, then Off, so index 0 means enabled. The row is built with the same
        // mapping turned round, and a player who has never touched it starts with On; swapping the
        // two words means changing both places.
        ghosts.onValueChanged.addListener([](int v) { UserSettings::set(ghost::kEnabledSetting, v == 0); });
        auto& settings = p.root->addComponent<Settings>();
        settings.qualitydropDown = &drop;
        Ref<Settings> s = &settings;
        // The new index is ignored here because Settings holds the dropdown itself.
        drop.onValueChanged.addListener([s](int) { s->ChangeQualitySettings(); });
        // Controls: its own screen in place of this panel, and back here when it closes.
        Ref<SoundManager> sound = m.sound;
        // The swapper sits on the canvas and not on either of the two panels, so its object stays
        // active while one of them is being hidden.
        Ref<PanelSwap> swap = &m.canvas->gameObject().addComponent<PanelSwap>();
        Ref<PanelAnim> settingsAnim = p.anim;
        // The controls panel needs its close action as an argument, and that action needs the
        // panel that is only returned afterwards. This shared box breaks the circle: the callback
        // captures it while empty, it is filled once the panel exists, and it is read on the
        // press. Capturing a plain Ref by value would keep the empty one for good.
        auto controls = std::make_shared<Ref<PanelAnim>>();
        *controls = controlsPanel(
                        *m.canvas,
                        [sound] {
                            if (sound) sound->SoundButtonPress();
                        },
                        [swap, settingsAnim, controls] {
                            if (swap) swap->Swap(*controls, settingsAnim);
                        })
                        .anim;
        menuButton(m, "OpenControls", *p.card, {0.5f, 1}, {0, -460}, {320, 60}, "Controls", colours::blue,
                   [swap, settingsAnim, controls] {
                       if (swap) swap->Swap(settingsAnim, *controls);
                   });
        menuButton(
            m, "CloseSettings", *p.card, {1, 1}, {-40, -40}, {56, 56}, "", colours::red,
            [anim] { anim->SettingsAnimator("out"); }, Icon::Close);
    }
    // Info, faded in and out as a group.
    {
        Panel p = modal("InfoPanel", *m.canvas, {640, 420}, "FlipRide");
        // The animator knows this panel as creditsPanel, and InfoAnimator is called to open and
        // close it.
        m.anim->creditsPanel = p.anim;
        labelAt("Body", *p.card, {0.5f, 0.5f}, {0, 20}, {560, 200},
                "Ride, flip and land across three sets of levels.\nArrows or tilt to ride, lean in the air "
                "to flip.\n"
                "Made with our own little engine.",
                24, false, colours::soft);
        classicEntryButton(*p.card, {0.5f, 0}, {0, 64}); // the classic screens, and their own way back
        menuButton(
            m, "CloseInfo", *p.card, {1, 1}, {-40, -40}, {56, 56}, "", colours::red,
            [anim] { anim->InfoAnimator("out"); }, Icon::Close);
    }
    // The twelve-video offer: one button per step, only the next one pressable.
    {
        Panel p = modal("GiftPanel", *m.canvas, {820, 500}, "Daily gifts");
        m.anim->giftsPanel = p.anim;
        labelAt("Body", *p.card, {0.5f, 1.0f}, {0, -100}, {740, 40},
                "Watch a video for each gift, one after another.", 22, false, colours::soft);
        // On an object of its own outside the canvas, so closing the gift panel leaves it active.
        auto& dozen = createObject("DozenVideoManager").addComponent<DozenVideoManager>();
        for (int i = 0; i < 12; ++i) {
            const auto& step = DozenVideoManager::steps[i];
            const std::string caption = step.coins > 0 ? std::to_string(step.coins) : "MODE";
            // Four columns and three rows. For i = 6 the column is 2 and the row 1, so the button
            // goes to x 95, y -280.
            const glm::vec2 pos{-285.0f + 190.0f * float(i % 4), -180.0f - 100.0f * float(i / 4)};
            // A step with coins shows the amount in blue, and one without shows MODE in orange.
            // All twelve send the same "Dozen" with no step number, so the step being earned has
            // to come from the progress kept elsewhere, not from the button pressed.
            Button& b = menuButton(
                m, "Gift" + std::to_string(i + 1), *p.card, {0.5f, 1.0f}, pos, {170, 80}, caption,
                step.coins > 0 ? colours::blue : colours::orange, [ui] { ui->ShowRewarded("Dozen"); },
                Icon::None);
            // Stored in the order of the steps table, so a button's index here is its step.
            dozen.rewardedVideoButtons.emplace_back(&b);
        }
        menuButton(
            m, "CloseGifts", *p.card, {1, 1}, {-40, -40}, {56, 56}, "", colours::red,
            [anim] { anim->GiftAnimator("out"); }, Icon::Close);
    }
    // Privacy: the policy and withdrawing consent.
    {
        Panel p = modal("PrivacyPanel", *m.canvas, {620, 400}, "Privacy");
        m.anim->privacyPanel = p.anim;
        labelAt("Body", *p.card, {0.5f, 0.5f}, {0, 50}, {540, 90},
                "Ads in this game may be personalised with your consent.", 24, false, colours::soft);
        // The address is fetched when the button is pressed, so a remote value that arrives after
        // the menu was built is still used. The default passed along stands in for a missing one.
        menuButton(
            m, "OpenPrivacyPolicy", *p.card, {0.5f, 0}, {-140, 70}, {250, 66}, "Policy", colours::grey, [ui] {
                ui->OpenURL(platform::RemoteSettings::getString(kPrivacyPolicyKey, kPrivacyPolicyDefault));
            });
        menuButton(m, "WithdrawConsent", *p.card, {0.5f, 0}, {140, 70}, {250, 66}, "Withdraw", colours::red,
                   [ui] { ui->WithdrawConsent(); });
        menuButton(
            m, "ClosePrivacy", *p.card, {1, 1}, {-40, -40}, {56, 56}, "", colours::red,
            [anim] { anim->PrivacyAnimator("out"); }, Icon::Close);
    }
    // Quit confirmation.
    {
        // Not registered with the animator or the manager; the main panel's Quit button finds it
        // by this name. The Stay button undoes what that button did by sliding the main panel back
        // in.
        Panel p = modal("QuitPanel", *m.canvas, {520, 320}, "Leave the garage?");
        menuButton(m, "Exit", *p.card, {0.5f, 0}, {-115, 70}, {200, 66}, "Quit", colours::red,
                   [ui] { ui->Exit(); });
        Ref<PanelAnim> self = p.anim;
        menuButton(m, "CancelQuit", *p.card, {0.5f, 0}, {115, 70}, {200, 66}, "Stay", colours::green,
                   [ui, self] {
                       ui->PanelAnimOut(self);
                       ui->PanelAnimIn(ui->panelNamed("MainPanel"));
                   });
    }
}

// A full-screen loading cover with a bar, a caption and a percentage.
struct Cover {
    // Pointers to the parts a caller may want to drive or hide. The objects themselves belong to
    // the scene.
    GameObject* root = nullptr;
    Slider* bar = nullptr;
    Text* caption = nullptr;
    Text* percent = nullptr;
};
Cover cover(const std::string& name, Transform& canvas, const std::string& tip) {
    GameObject& root = createObject(name, &canvas);
    root.addComponent<RectTransform>().stretch();
    // Fully opaque, unlike the menu's other panels, so nothing of the change behind it can be
    // seen.
    box(root, {0.04f, 0.05f, 0.09f, 1.0f}, 0.0f);
    auto& a = root.addComponent<PanelAnim>();
    a.fade = true;
    a.duration = 0.3f;
    Cover out;
    out.root = &root;
    auto& t = labelAt("Title", root.transform(), {0.5f, 0.5f}, {0, 120}, {700, 90}, "FLIPRIDE", 72, true,
                      colours::orange);
    t.effect = Text::Effect::Outline;
    labelAt("Tip", root.transform(), {0.5f, 0.5f}, {0, 30}, {900, 40}, tip, 24, false, colours::soft);
    out.bar = &bar("ProgressBar", root.transform(), {0.5f, 0}, {0, 150}, {700, 24}, colours::orange, false);
    out.caption =
        &labelAt("Caption", root.transform(), {0.5f, 0}, {-260, 200}, {240, 40}, "Loading", 28, true);
    out.caption->alignment = Text::HAlign::Left;
    out.percent = &labelAt("Percent", root.transform(), {0.5f, 0}, {300, 200}, {140, 40}, "00%", 28, true,
                           colours::gold);
    out.percent->alignment = Text::HAlign::Right;
    // Handed back switched off, so the loading scripts that the callers add next are attached and
    // given their fields while the cover is still hidden.
    root.setActive(false);
    return out;
}

void loadingPanels(Menu& m) {
    // Into a level: the real load of the level scene.
    Cover level = cover("LevelLoadingPanel", *m.canvas, "Lean back in the air to flip backwards");
    // This cover follows an actual scene load, so it is the one that keeps its percentage visible
    // and gives it to the script. The two covers below just fill at a set speed and hide theirs.
    auto& ls = level.root->addComponent<LoadingScene>();
    ls.whichScene = scenes::kLevel;
    ls.loadingSlider = level.bar;
    ls.progressText = level.percent;
    level.caption->gameObject().addComponent<LoadingText>();
    m.ui->loadingPanel2 = level.root->getComponent<PanelAnim>();

    // The short in-menu cover (skips and quality changes).
    Cover menu = cover("LoadingPanel", *m.canvas, "Getting things ready");
    auto& bar = menu.root->addComponent<Loading_Bar_Animation>();
    bar._bar = menu.bar;
    bar.Fill_Speed = 0.5f;
    menu.percent->gameObject().setActive(false);
    menu.caption->gameObject().addComponent<TextAnimator>().loadingText = menu.caption;
    m.ui->loadingPanel = menu.root->getComponent<PanelAnim>();
    // Manager and animator share this one cover. It is copied from the manager's field, so that
    // has to be set first.
    m.anim->loadingPanel = m.ui->loadingPanel;

    // After a mode is bought: the mode panel goes, the bar fills, the mode panel comes back open.
    Cover mode = cover("ModeLoadingPanel", *m.canvas, "Opening the new mode");
    auto& lp = mode.root->addComponent<LoadingPanel>();
    lp._bar = mode.bar;
    lp.Fill_Speed = 0.8f;
    // Looked up by name right now and not on a later press, so modePanel must have been built
    // before this function runs.
    lp.targetPanel = m.ui->panelNamed("ModePanel");
    mode.percent->gameObject().setActive(false);
    mode.caption->gameObject().addComponent<TextAnimator>().loadingText = mode.caption;
    m.ui->modeLoadingPanel = mode.root->getComponent<PanelAnim>();
}

} // namespace

// Builds the managers first, then the canvas, then the panels, since each builder takes the
// earlier objects from the Menu struct and writes into their fields. backdrop.stand must not be
// null, because its transform is searched without a test.
void buildCanvas(const Backdrop& backdrop) {
    createObject("CurrencyManager").addComponent<CurrencyManager>();
    createObject("EventSystem").addComponent<EventSystem>();
    // Coin, skip, car and gift videos; it listens to the first network's video from its start.
    createObject("RewardedVideoManager").addComponent<RewardedVideoManager>();

    GameObject& soundObj = createObject("SoundManager");
    // Music and effects get separate sources on one object, so each can have its own volume and a
    // click does not cut into the music. Neither plays on awake; starting them is left to
    // SoundManager.
    auto& music = soundObj.addComponent<AudioSource>();
    music.playOnAwake = false;
    auto& fx = soundObj.addComponent<AudioSource>();
    fx.playOnAwake = false;
    auto& sound = soundObj.addComponent<SoundManager>();
    sound.soundsAudio = &music;
    sound.fxAudio = &fx;
    sound.musicClip = AudioClips::get("music_menu");
    sound.buttonClickSound = AudioClips::get("button_click");

    GameObject& canvasObj = createObject("Canvas");
    canvasObj.addComponent<Canvas>();
    canvasObj.addComponent<RectTransform>().stretch();

    GameObject& managerObj = createObject("UIManager");
    auto& ui = managerObj.addComponent<UIManager>();
    ui.mainUiCanvas = &canvasObj;
    // Bikes go to the stand's BikeSpot child if it has one, otherwise to the stand itself.
    ui.playerCarPos = backdrop.stand->transform().find("BikeSpot")
                          ? &backdrop.stand->transform().find("BikeSpot")->gameObject()
                          : backdrop.stand;
    // The templates are added in prefab order, so an index into playerCars is also a bike index in
    // prefab.
    for (int i = 0; i < prefab::kBikeCount; ++i)
        ui.playerCars.emplace_back(&prefab::bikeTemplate(i));
    auto& anim = createObject("UIAnimator").addComponent<UIAnimator>();
    createObject("UIFader").addComponent<UIFader>();

    // Filled by position, so the values must follow the order of the fields in Menu. The null is
    // levels, which levelPanel sets.
    Menu m{&ui, &anim, &sound, backdrop.moves, nullptr, &canvasObj.transform()};
    // The order counts, as later children of the canvas lie over earlier ones: side panels first,
    // then the upper bar, then the card panels, and the loading covers on top of everything.
    // loadingPanels also needs the mode panel to exist already.
    mainPanel(m);
    garagePanel(m);
    modePanel(m);
    levelPanel(m);
    upperBar(m, canvasObj.transform());
    welcomeReward(m);
    purchasePanels(m);
    smallPanels(m);
    loadingPanels(m);
}

} // namespace menuscene
