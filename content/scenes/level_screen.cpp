/*
 * Builds the level's whole user interface in code: one canvas holding the play screen, the touch
 * controls or the playback bar, and the result, pause, help and exit panels. Each builder function
 * creates its widgets and stores pointers to those that change later in the GameManager2, its two
 * ResultsPanel components or the UIAnimatorGame, which are how the running game reaches them.
 * Input goes the other way: button handlers that reach the manager hold a Ref to it and test it
 * before calling. The builders depend on their order in build(), both for what is drawn on top and
 * because later steps use pointers that earlier ones set.
 */
#include "content/scenes/level_screen.h"

#include "content/scenes/level_ui.h"
#include "content/scenes/playback_bar.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/slider.h"
#include "engine/ui/touch_controls.h"
#include "engine/ui/ui_group.h"
#include "game/level/game_manager2.h"
#include "game/replay/playback.h"
#include "game/replay/watch_replay.h"
#include "game/scenes/bound_controls_text.h"
#include "game/ui/ui_animator_game.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace engine;
using namespace levelui;

namespace levelscreen {
namespace {

using Icon = Image::Icon;

// A dark chip with a caption on the left and a value on the right.
Text& statChip(Transform& parent, const std::string& name, float y, const std::string& caption,
               const std::string& unit) {
    // Positions are centres measured from the anchor: x 118 with a width of 196 leaves a margin of
    // 20 at the parent's left edge.
    GameObject& chip = element(name, parent, {0.0f, 1.0f}, {118, y}, {196, 46});
    box(chip, colours::chip, 14.0f).raycastTarget = false;
    auto& c = labelAt("Caption", chip.transform(), {0.0f, 0.5f}, {60, 0}, {100, 36}, caption, 20.0f, true,
                      colours::soft);
    c.alignment = Text::HAlign::Left;
    // A unit pushes the digits left to make room. With one, the value box ends at -72 + 40 = -32
    // and the unit's box starts at -18 - 10 = -28, so 4 stay free between them; without one the
    // digits end at -4.
    auto& v = labelAt("Value", chip.transform(), {1.0f, 0.5f}, {unit.empty() ? -44.0f : -72.0f, 0}, {80, 40},
                      "00", 30.0f, true);
    v.alignment = Text::HAlign::Right;
    // The unit sits right of the digits, clear of them.
    if (!unit.empty())
        labelAt("Unit", chip.transform(), {1.0f, 0.5f}, {-18, -2}, {20, 30}, unit, 20.0f, false,
                colours::soft);
    return v;
}

// Makes a round button that stands for one direction of an input axis. Icon and caption are both
// optional: alone, either sits in the centre; together, the icon moves up by 10 and the caption
// down by 0.24 of the size, in smaller type. At size 100 the caption would sit at -24.
TouchButton& touchButton(const std::string& name, Transform& parent, glm::vec2 anchor, glm::vec2 pos,
                         float size, const std::string& axis, float value, glm::vec4 colour,
                         const std::string& caption, Icon which) {
    GameObject& go = element(name, parent, anchor, pos, {size, size});
    auto& img = go.addComponent<Image>();
    img.shape = Image::Shape::Circle;
    img.color = colour;
    if (which != Icon::None)
        icon("Icon", go.transform(), {0.5f, 0.5f}, {0, caption.empty() ? 0.0f : 10.0f}, size * 0.4f, which);
    if (!caption.empty())
        labelAt("Label", go.transform(), {0.5f, 0.5f}, {0, which == Icon::None ? 0.0f : -size * 0.24f},
                {size, 30}, caption, which == Icon::None ? 24.0f : 17.0f, true);
    auto& b = go.addComponent<TouchButton>();
    // Two buttons can share an axis with opposite values, as the lean pair and the brake and
    // throttle do, so the axis name must match the one the ride reads.
    b.axis = axis;
    b.value = value;
    b.targetGraphic = &img;
    return b;
}

// Fills the manager's play-time fields: the panel, level number, progress slider, coins and the
// three ride figures. gm is used only while building; the pause handler, which runs later, takes g
// instead.
void playScreen(GameManager2& gm, Transform& canvas, const Ref<GameManager2>& g) {
    GameObject& play = createObject("PlayPanel", &canvas);
    play.addComponent<RectTransform>().stretch();
    auto& playAnim = play.addComponent<PanelAnim>();
    playAnim.fade = true;
    playAnim.duration = 0.3f;
    gm.playPanel = &playAnim;
    Transform& pt = play.transform();

    GameObject& bar = element("TopBar", pt, {0.5f, 1.0f}, {0, 0}, {1280, 120});
    // Overrides the fixed 1280 width given above. With anchors at both ends, a sizeDelta of 0
    // makes the bar as wide as its parent, whatever that is, and -60 puts the centre of its 120
    // height so that the top edge touches the screen's.
    bar.getComponent<RectTransform>()->anchorMin = {0.0f, 1.0f};
    bar.getComponent<RectTransform>()->anchorMax = {1.0f, 1.0f};
    bar.getComponent<RectTransform>()->sizeDelta = {0.0f, 120.0f};
    bar.getComponent<RectTransform>()->anchoredPosition = {0.0f, -60.0f};
    auto& slide = bar.addComponent<PanelAnim>();
    slide.slideFrom = PanelAnim::Side::Top;
    slide.slideDistance = 160.0f;
    slide.duration = 0.45f;
    Transform& bt = bar.transform();

    // Level badge, top left.
    GameObject& badge = element("LevelBadge", bt, {0.0f, 1.0f}, {118, -40}, {196, 56});
    box(badge, colours::blue, 16.0f).raycastTarget = false;
    labelAt("Caption", badge.transform(), {0.0f, 0.5f}, {58, 0}, {100, 40}, "LEVEL", 24.0f, true);
    // Only the digits are handed to the manager; the "LEVEL" caption beside them is a separate
    // label and stays fixed.
    gm.levelIndicator =
        &labelAt("Level", badge.transform(), {1.0f, 0.5f}, {-40, 0}, {70, 48}, "00", 34.0f, true);

    // Progress along the course, top centre.
    GameObject& track = element("Progress", bt, {0.5f, 1.0f}, {0, -40}, {440, 20});
    box(track, {0.05f, 0.07f, 0.12f, 0.7f}, 10.0f);
    GameObject& fill = createObject("Fill", &track.transform());
    fill.addComponent<RectTransform>().stretch();
    box(fill, colours::green, 10.0f).raycastTarget = false;
    GameObject& knob = element("Bike", track.transform(), {0.5f, 0.5f}, {0, 0}, {30, 30});
    auto& ki = knob.addComponent<Image>();
    ki.shape = Image::Shape::Circle;
    ki.color = colours::white;
    ki.raycastTarget = false;
    icon("Flag", track.transform(), {1.0f, 0.5f}, {26, 0}, 30.0f, Icon::Star, colours::gold);
    auto& slider = track.addComponent<Slider>();
    // The slider draws nothing itself: it drives the fill and the knob made above, so both need
    // their RectTransform before this point.
    slider.fillRect = fill.getComponent<RectTransform>();
    slider.handleRect = knob.getComponent<RectTransform>();
    slider.navigable = false;
    track.addComponent<UiGroup>().blocksRaycasts = false; // shows progress; not for dragging
    gm.levelSlider = &slider;

    // Pause, left of the wallet chip.
    button(
        "Pause", bt, {1.0f, 1.0f}, {-262, -40}, {60, 60}, "", colours::grey,
        [g] {
            if (g) g->Pause();
        },
        Icon::Pause);

    // Ride figures, left column.
    GameObject& coins = element("CoinsChip", pt, {0.0f, 1.0f}, {118, -118}, {196, 46});
    box(coins, colours::chip, 14.0f).raycastTarget = false;
    coinIcon(coins.transform(), {0.0f, 0.5f}, {26, 0}, 28.0f);
    auto& cv = labelAt("Value", coins.transform(), {1.0f, 0.5f}, {-60, 0}, {110, 40}, "0", 30.0f, true,
                       colours::gold);
    cv.alignment = Text::HAlign::Right;
    gm.collectedCoins = &cv;
    // The chips follow the coins chip at steps of 54: -118, -172, -226, -280. At 46 high, that
    // leaves 8 between neighbours, so a further chip would go at -334.
    gm.flipsIndicator = &statChip(pt, "FlipsChip", -172, "FLIPS", "");
    gm.inAirTimeIndicator = &statChip(pt, "AirChip", -226, "AIR", "s");
    gm.wheelieTimeIndicator = &statChip(pt, "WheelieChip", -280, "WHEELIE", "s");
}

// The time against a ghost at each checkpoint and at the finish, top centre below the
// progress and parking bars; empty while there is nothing to say. It stays up through the
// finish, when the play screen goes.
void ghostGap(Transform& canvas) {
    // Placed on the canvas and not in PlayPanel, since a child would vanish with that panel. No
    // pointer to it is stored here, so the name "GhostGap" is the only handle this code gives to
    // whatever sets its text.
    auto& gap = labelAt("GhostGap", canvas, {0.5f, 1.0f}, {0, -200}, {560, 48}, "", 32.0f, true);
    gap.effect = Text::Effect::Outline;
    gap.raycastTarget = false;
}

// Called only when the player is riding. In a watched ride none of these buttons exist and this
// code leaves the animator's controlPanel unset.
void controls(Transform& canvas, UIAnimatorGame& animator) {
    GameObject& pad = createObject("ControlPanel", &canvas);
    pad.addComponent<RectTransform>().stretch();
    auto& anim = pad.addComponent<PanelAnim>();
    anim.slideFrom = PanelAnim::Side::Bottom;
    anim.slideDistance = 300.0f;
    anim.duration = 0.4f;
    animator.controlPanel = &anim;
    // Shown while the player rides with fingers, out of the way with keys or a controller.
    pad.addComponent<TouchControlsShown>();
    Transform& t = pad.transform();
    const glm::vec4 lean{1.0f, 1.0f, 1.0f, 0.22f};
    // The lean buttons are placed from the bottom left corner and the other three from the bottom
    // right, hence their negative x. Each pair on one axis uses -1 and 1; Jump has "Fire1" to
    // itself.
    touchButton("LeanBack", t, {0, 0}, {92, 92}, 124, "Horizontal", -1.0f, lean, "", Icon::Back);
    touchButton("LeanForward", t, {0, 0}, {236, 92}, 124, "Horizontal", 1.0f, lean, "", Icon::Next);
    touchButton("Brake", t, {1, 0}, {-396, 82}, 112, "Vertical", -1.0f, {0.86f, 0.24f, 0.22f, 0.45f}, "BRAKE",
                Icon::None);
    touchButton("Jump", t, {1, 0}, {-254, 200}, 104, "Fire1", 1.0f, {0.18f, 0.52f, 0.95f, 0.45f}, "JUMP",
                Icon::None);
    touchButton("Throttle", t, {1, 0}, {-112, 100}, 152, "Vertical", 1.0f, {0.22f, 0.72f, 0.36f, 0.5f}, "GAS",
                Icon::None);
}

// Gives a button its own pop-in animation, apart from that of the panel it sits on, and returns it
// for a ResultsPanel to play. With startHidden the object is switched off once its animation is
// set up, so something must activate it before it can be seen.
Ref<PanelAnim> buttonAnim(Button& b, bool startHidden) {
    auto& a = b.gameObject().addComponent<PanelAnim>();
    a.scaleFrom = 0.4f;
    a.fade = true;
    a.duration = 0.35f;
    a.easing = PanelAnim::Ease::OutBack;
    if (startHidden) b.gameObject().setActive(false);
    return &a;
}

// Used for two chips, the screen's and the fail panel's, which must be given the same anchor and
// position to overlap exactly. The caller keeps the returned label to write the amount.
Text& walletChip(Transform& parent, glm::vec2 anchor, glm::vec2 pos) {
    GameObject& chip = element("Wallet", parent, anchor, pos, {210, 56});
    box(chip, {0.06f, 0.08f, 0.14f, 0.92f}, 16.0f).raycastTarget = false;
    coinIcon(chip.transform(), {0.0f, 0.5f}, {30, 0}, 32.0f);
    auto& t = labelAt("Coins", chip.transform(), {1.0f, 0.5f}, {-76, 0}, {130, 44}, "0", 30.0f, true,
                      colours::gold);
    t.alignment = Text::HAlign::Right;
    return t;
}

// Builds the win panel and the ResultsPanel that fills it. The wallet label is not set here,
// because its chip has to be created after this panel to be drawn over it; build() connects the
// two afterwards.
void completePanel(GameManager2& gm, Transform& canvas, UIAnimatorGame& animator,
                   const Ref<GameManager2>& g) {
    // The ads code looks this panel up by the name "CompletePanel" and skips it when it is not
    // found, so a rename would drop its ads without an error. The same holds for "FailPanel" and
    // "PausePanel".
    Panel p = modalPanel("CompletePanel", canvas, {660, 640}, false);
    // The component goes on the manager's object, and failPanel() adds a second one there. Looking
    // it up by type cannot tell them apart; use completeResults and failResults.
    auto& results = gm.gameObject().addComponent<ResultsPanel>();
    gm.completeResults = &results;
    results.panel = p.anim;
    results.hasBonus = true;
    results.paysOnLeave = true;
    animator.completePanel = p.anim;
    Transform& c = *p.card;
    labelAt("Title", c, {0.5f, 1.0f}, {0, -50}, {600, 60}, "LEVEL COMPLETE", 44.0f, true, colours::gold)
        .effect = Text::Effect::Outline;
    auto& words =
        labelAt("Greeting", c, {0.5f, 1.0f}, {0, -118}, {600, 72}, "", 24.0f, false, colours::white);
    results.greeting = &words;
    auto& tries = labelAt("TriesCaption", c, {0.5f, 1.0f}, {-26, -170}, {260, 30}, "Failed before:", 20.0f,
                          false, colours::soft);
    // Caption and number are aligned towards each other so they read as one line: the caption's
    // box ends at -26 + 130 = 104 and the number's starts at 144 - 30 = 114, whatever the digit
    // count.
    tries.alignment = Text::HAlign::Right;
    auto& triesValue = labelAt("Tries", c, {0.5f, 1.0f}, {144, -170}, {60, 30}, "0", 22.0f, true);
    triesValue.alignment = Text::HAlign::Left;
    results.tries = &triesValue;
    // Rows are 52 apart, from -218 to -374; the total sits 62 below the last one to stand out from
    // the figures it sums up.
    results.coins = &figureRow(c, -218, "Coins collected");
    results.airTime = &figureRow(c, -270, "Air time");
    results.flips = &figureRow(c, -322, "Flips");
    results.bonus = &figureRow(c, -374, "Tries bonus");
    results.total = &figureRow(c, -436, "Total", true, true);

    Button& claim = button(
        "Claim", c, {0.5f, 0.0f}, {-140, 122}, {250, 64}, "CLAIM", colours::green,
        [g] {
            if (g) g->ClaimReward();
        },
        Icon::Check);
    // Claim starts hidden on this panel while the x2 button beside it is visible from the start.
    // On the fail panel both are visible.
    results.claimButton = buttonAnim(claim, true);
    Button& dbl = button(
        "Double", c, {0.5f, 0.0f}, {140, 122}, {250, 64}, "x2 VIDEO", colours::orange,
        [g] {
            // The string tells the manager which reward the video is for. This file uses three:
            // "DoubleComplete", "DoubleFail" and "SkipGame", and they must match what ShowRewarded
            // compares against.
            if (g) g->ShowRewarded("DoubleComplete");
        },
        Icon::Play);
    results.doubleButton = buttonAnim(dbl, false);
    // The bottom row; with the ride just finished to watch (played back in a window of its
    // own), Watch replay joins it between Replay and Next.
    const bool watch = !replay::Playback::current();
    struct Row {
        float menu, menuWidth, replay, replayWidth, next, nextWidth;
    };
    // Centres and widths are chosen together so that the buttons do not touch. With four, they
    // span -305 to -185, -175 to -35, -25 to 175 and 185 to 305, with gaps of 10 inside a card
    // that reaches 330 each way. With three, the gaps are 20. Changing one width means moving its
    // neighbours.
    const Row row = watch ? Row{-245, 120, -105, 140, 245, 120} : Row{-190, 170, 0, 170, 190, 170};
    // Four buttons leave no room for an icon beside each word.
    const auto icon = [watch](Icon which) { return watch ? Icon::None : which; };
    if (watch) {
        Button& w = button("WatchReplay", c, {0.5f, 0.0f}, {75, 48}, {200, 54}, "WATCH REPLAY",
                           colours::orange, [] { watchreplay::watchLastRide(); });
        // The caption is longer than the others in the row, so its type is made smaller to fit a
        // width of 200.
        if (Transform* l = w.transform().find("Label"))
            l->gameObject().getComponent<Text>()->fontSize = 19.0f;
    }
    // Menu and Next share MainLoader: false leaves for the menu, true goes on to the next level.
    button(
        "Menu", c, {0.5f, 0.0f}, {row.menu, 48}, {row.menuWidth, 54}, "MENU", colours::grey,
        [g] {
            if (g) g->MainLoader(false);
        },
        icon(Icon::Back));
    button(
        "Replay", c, {0.5f, 0.0f}, {row.replay, 48}, {row.replayWidth, 54}, "REPLAY", colours::blue,
        [g] {
            if (g) g->Restart_Retry_Replay();
        },
        icon(Icon::Restart));
    button(
        "Next", c, {0.5f, 0.0f}, {row.next, 48}, {row.nextWidth, 54}, "NEXT", colours::green,
        [g] {
            if (g) g->MainLoader(true);
        },
        icon(Icon::Next));
}

// Mirrors the complete panel without tries or bonus, leaving those ResultsPanel fields at their
// defaults. It is created after the screen's wallet chip and so covers it, which is why it carries
// a chip of its own.
void failPanel(GameManager2& gm, Transform& canvas, UIAnimatorGame& animator, const Ref<GameManager2>& g) {
    Panel p = modalPanel("FailPanel", canvas, {660, 600}, false);
    auto& results = gm.gameObject().addComponent<ResultsPanel>();
    gm.failResults = &results;
    results.panel = p.anim;
    animator.failPanel = p.anim;
    // Its own wallet chip sits exactly over the screen's one.
    results.wallet = &walletChip(p.root->transform(), {1.0f, 1.0f}, {-120, -40});
    Transform& c = *p.card;
    labelAt("Title", c, {0.5f, 1.0f}, {0, -50}, {600, 60}, "CRASHED!", 44.0f, true, colours::red).effect =
        Text::Effect::Outline;
    results.greeting = &labelAt("Greeting", c, {0.5f, 1.0f}, {0, -120}, {600, 72}, "", 24.0f, false);
    results.coins = &figureRow(c, -196, "Coins collected");
    results.airTime = &figureRow(c, -248, "Air time");
    results.flips = &figureRow(c, -300, "Flips");
    results.total = &figureRow(c, -362, "Total", true, true);

    // Claiming here goes through FailPanelClaimReward, not the ClaimReward of the complete panel,
    // so a change to one payout path does not reach the other.
    Button& claim = button(
        "Claim", c, {0.5f, 0.0f}, {-140, 122}, {250, 64}, "CLAIM", colours::green,
        [g] {
            if (g) g->FailPanelClaimReward();
        },
        Icon::Check);
    Button& dbl = button(
        "Double", c, {0.5f, 0.0f}, {140, 122}, {250, 64}, "x2 VIDEO", colours::orange,
        [g] {
            if (g) g->ShowRewarded("DoubleFail");
        },
        Icon::Play);
    results.claimButton = buttonAnim(claim, false);
    results.doubleButton = buttonAnim(dbl, false);
    button(
        "Menu", c, {0.5f, 0.0f}, {-190, 48}, {170, 54}, "MENU", colours::grey,
        [g] {
            if (g) g->MainLoader(false);
        },
        Icon::Back);
    button(
        "Retry", c, {0.5f, 0.0f}, {0, 48}, {170, 54}, "RETRY", colours::blue,
        [g] {
            if (g) g->Restart_Retry_Replay();
        },
        Icon::Restart);
    button(
        "Skip", c, {0.5f, 0.0f}, {190, 48}, {170, 54}, "SKIP", colours::orange,
        [g] {
            if (g) g->ShowRewarded("SkipGame");
        },
        Icon::Play);
}

void pausePanel(GameManager2& gm, Transform& canvas, UIAnimatorGame& animator, const Ref<GameManager2>& g) {
    Panel p = modalPanel("PausePanel", canvas, {460, 470}, true);
    gm.pausePanel = p.anim;
    animator.pausePanel = p.anim;
    Transform& c = *p.card;
    labelAt("Title", c, {0.5f, 1.0f}, {0, -52}, {400, 60}, "PAUSED", 46.0f, true).effect =
        Text::Effect::Outline;
    // Each row pairs a button's look with the call it makes. The operations take the manager as a
    // parameter, so the Ref test is written once, in the loop's handler.
    const struct {
        const char* name;
        const char* caption;
        glm::vec4 colour;
        Icon which;
        std::function<void(GameManager2&)> op;
    } rows[] = {
        {"Resume", "RESUME", colours::green, Icon::Play, [](GameManager2& m) { m.Resume(); }},
        {"Restart", "RESTART", colours::blue, Icon::Restart,
         [](GameManager2& m) { m.Restart_Retry_Replay(); }},
        {"ChangeBike", "CHANGE BIKE", colours::orange, Icon::Next, [](GameManager2& m) { m.ChangeBike(); }},
    };
    float y = -132;
    for (const auto& r : rows) {
        // The handler needs its own copy: rows is local and gone when this function returns, long
        // before a button is pressed.
        auto op = r.op;
        button(
            r.name, c, {0.5f, 1.0f}, {0, y}, {320, 62}, r.caption, r.colour,
            [g, op] {
                if (g) op(*g);
            },
            r.which);
        y -= 76;
    }
    // Uses the y left by the loop: three rows at -132, -208 and -284 put this button at -360, so a
    // new table row moves it down by itself, though the card's height of 470 does not grow with
    // it.
    button(
        "Menu", c, {0.5f, 1.0f}, {0, y}, {320, 62}, "MAIN MENU", colours::grey,
        [g] {
            if (g) g->MainLoader(false);
        },
        Icon::Back);
}

// Takes no animator: the manager alone holds this panel, and Stay closes it through the manager's
// PanelAnimOut.
void exitPanel(GameManager2& gm, Transform& canvas, const Ref<GameManager2>& g) {
    Panel p = modalPanel("ExitPanel", canvas, {560, 300}, true);
    gm.exitPanel = p.anim;
    Transform& c = *p.card;
    labelAt("Title", c, {0.5f, 1.0f}, {0, -56}, {500, 56}, "Quit FlipRide?", 40.0f, true);
    labelAt("Hint", c, {0.5f, 1.0f}, {0, -116}, {500, 40}, "Press Escape again to quit.", 24.0f, false,
            colours::soft);
    button(
        "Yes", c, {0.5f, 0.0f}, {-120, 62}, {200, 62}, "QUIT", colours::red,
        [g] {
            if (g) g->Exit();
        },
        Icon::Close);
    // p is local to this function, so the Stay handler keeps its own reference to the panel's
    // animation.
    Ref<PanelAnim> self(p.anim);
    button(
        "No", c, {0.5f, 0.0f}, {120, 62}, {200, 62}, "STAY", colours::green,
        [g, self] {
            if (g) g->PanelAnimOut(self);
        },
        Icon::Play);
}

// The same panel is stored twice, as the manager's helpPanel and the animator's infoPanel. Its
// button closes it through the animator, so no manager reference is passed in.
void helpPanel(GameManager2& gm, Transform& canvas, UIAnimatorGame& animator) {
    Panel p = modalPanel("HelpPanel", canvas, {900, 520}, false);
    gm.helpPanel = p.anim;
    animator.infoPanel = p.anim;
    Transform& c = *p.card;
    labelAt("Title", c, {0.5f, 1.0f}, {0, -50}, {700, 56}, "HOW TO RIDE", 42.0f, true, colours::gold);
    // Each row names the controls of whatever the player is using right now, as they are
    // bound now (Settings > Controls).
    const struct {
        const char* what;
        std::vector<std::string> actions; // none: the fixed texts below
        const char* keyboard;             // after the bound keys, or all of it
        const char* controller;
        const char* touch;
        const char* unbound;
    } rows[] = {
        {"Throttle / brake", {"throttle", "brake"}, "", "", "GAS / BRAKE", nullptr},
        {"Lean back / forward", {"leanBack", "leanForward"}, "", "", "the arrow buttons", nullptr},
        {"Jump", {"jump"}, "", "", "JUMP", nullptr},
        {"Flip in the air",
         {},
         "hold a lean until you come round",
         "hold a lean until you come round",
         "hold an arrow until you come round",
         nullptr},
        {"Pause",
         {"pause"},
         " or the pause button; Escape asks to quit",
         " or the pause button",
         "the pause button",
         "the pause button; Escape asks to quit"},
    };
    // Five rows, 58 apart, run from -116 to -348. The last ends at -374, and the button's top edge
    // is at -520 + 56 + 31 = -433, which leaves room for one more row at most.
    float y = -116;
    for (const auto& r : rows) {
        auto& w = labelAt("What", c, {0.5f, 1.0f}, {-250, y}, {300, 52}, r.what, 24.0f, true);
        w.alignment = Text::HAlign::Left;
        // Two lines fit: a controller's inputs take more words than keys.
        auto& k = labelAt("Keys", c, {0.5f, 1.0f}, {150, y}, {480, 52}, "", 21.0f, false, colours::soft);
        k.alignment = Text::HAlign::Left;
        // A row without actions, such as "Flip in the air", shows its fixed texts. The others look
        // up the current bindings and add their texts after them, which is why the pause texts
        // begin with a space.
        if (r.actions.empty()) {
            auto& names = k.gameObject().addComponent<ControlsText>();
            names.keyboard = r.keyboard;
            names.controller = r.controller;
            names.touch = r.touch;
        } else {
            auto& names = k.gameObject().addComponent<BoundControlsText>();
            names.actions = r.actions;
            names.keyboardAfter = r.keyboard;
            names.controllerAfter = r.controller;
            names.touch = r.touch;
            // Only the Pause row supplies this text; for a null entry the component keeps its own
            // default.
            if (r.unbound) names.unbound = r.unbound;
        }
        y -= 58;
    }
    Ref<UIAnimatorGame> anim(&animator);
    button(
        "GotIt", c, {0.5f, 0.0f}, {0, 56}, {260, 62}, "GOT IT", colours::green,
        [anim] {
            if (anim) anim->InfoPanelAnimator("out");
        },
        Icon::Check);
}

} // namespace

// Dereferences the result of find without a test, so it may be called only after playScreen() has
// added PlayPanel to this canvas.
Transform& play(Transform& canvas) {
    return *canvas.find("PlayPanel");
}

// Expects a manager and an animator that already exist, and sets their widget pointers. Run it
// once per scene, before anything that uses those pointers or looks the panels up by name.
void build(GameManager2& gm, UIAnimatorGame& animator) {
    // The level scene finds this object by the name "Canvas" right after this function returns, to
    // hang the reward offer on it.
    GameObject& canvasObj = createObject("Canvas");
    canvasObj.addComponent<Canvas>();
    Transform& canvas = canvasObj.transform();
    createObject("EventSystem").addComponent<EventSystem>();
    const Ref<GameManager2> g(&gm);

    // Draw order: play screen and controls, the complete panel, the wallet chip over it,
    // then the panels that cover everything.
    playScreen(gm, canvas, g);
    // playScreen() does not see the animator, so the panel it stored in the manager is passed on
    // here.
    animator.playPanel = gm.playPanel;
    // A watched ride is steered by its playback bar, not by the rider's controls.
    const bool watching = replay::Playback::current() != nullptr;
    if (watching) {
        playbackbar::build(canvas);
        // The pause button is part of the play screen in either case, so for a watched ride it is
        // switched off by its path; renaming TopBar or Pause would leave it showing.
        if (Transform* pause = play(canvas).find("TopBar/Pause")) pause->gameObject().setActive(false);
    } else {
        controls(canvas, animator);
    }
    ghostGap(canvas);
    completePanel(gm, canvas, animator, g);
    gm.upperBarCoins = &walletChip(canvas, {1.0f, 1.0f}, {-120, -40});
    // Needs both earlier steps: completePanel() has set completeResults and the line above has
    // made the chip. The screen and the complete panel thus share one wallet label.
    gm.completeResults->wallet = gm.upperBarCoins;
    failPanel(gm, canvas, animator, g);
    pausePanel(gm, canvas, animator, g);
    helpPanel(gm, canvas, animator);
    exitPanel(gm, canvas, g);
    // Done last, once everything inside is built and connected. The play screen starts hidden and
    // appears only when something activates it.
    gm.playPanel->gameObject().setActive(false);
}

} // namespace levelscreen
