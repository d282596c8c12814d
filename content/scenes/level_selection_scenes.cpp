// "LevelSelection" and "LevelSelection2": the classic level-and-bike choice for the two level
// sets. One level card shows at a time between two arrows, with a padlock over levels that
// are not open yet; choosing one opens the bike panel, where the two paid bikes are bought
// with the classic balance and the chosen bike rides the set's track.
#include "content/prefabs/bikes.h"
#include "content/scenes/classic_scenes.h"
#include "content/scenes/classic_ui.h"
#include "content/scenes/scene_table.h"
#include "game/menu/level_selection.h"
#include "game/menu/level_selection_controller.h"
#include "game/menu/level_selection_screen.h"

using namespace engine;
using namespace levelui;

namespace {

// Wraps a method of the screen as a click callback. The Ref is copied into the closure and tested
// at each click, so a button pressed after its target has gone does nothing.
template <class T> std::function<void()> call(const Ref<T>& target, void (T::*method)()) {
    return [target, method] {
        if (target) (target.get()->*method)();
    };
}

// A price of 0 marks a bike that needs no buying and turns the caption of its buy button into
// "Owned".
struct BikeLook {
    glm::vec4 colour;
    const char* blurb;
    int price;
};
// Indexed by the same number as prefab::bikeName, so the rows must keep the bike order. Raising
// kBikeCount needs a new row here: a missing one would be zero-filled, and its null blurb cannot
// become the std::string that labelAt takes.
const BikeLook kBikeLooks[prefab::kBikeCount] = {
    {{0.85f, 0.12f, 0.10f, 1.0f}, "Sport bike", 0},
    {{0.10f, 0.35f, 0.85f, 1.0f}, "Dirt bike", LevelSelectionScreen::kBike1Price},
    {{0.95f, 0.75f, 0.05f, 1.0f}, "Heavy bike", LevelSelectionScreen::kBike2Price},
};

// A side view of a bike drawn from shapes: two wheels, the frame, the seat and the bars.
void bikeDrawing(Transform& parent, glm::vec4 colour) {
    // Offsets count from the middle of the parent: a 96-wide wheel centred 90 units out reaches
    // 138, inside the 150 that half of the 300-wide Art area gives.
    for (float x : {-90.0f, 90.0f}) {
        GameObject& tyre = element("Wheel", parent, {0.5f, 0.5f}, {x, -40}, {96, 96});
        auto& t = tyre.addComponent<Image>();
        t.shape = Image::Shape::Circle;
        t.color = {0.08f, 0.08f, 0.10f, 1.0f};
        t.raycastTarget = false;
        GameObject& hub = element("Hub", tyre.transform(), {0.5f, 0.5f}, {0, 0}, {40, 40});
        auto& h = hub.addComponent<Image>();
        h.shape = Image::Shape::Circle;
        h.color = colours::soft;
        h.raycastTarget = false;
    }
    box(element("Frame", parent, {0.5f, 0.5f}, {0, 10}, {200, 44}), colour, 18.0f).raycastTarget = false;
    box(element("Seat", parent, {0.5f, 0.5f}, {-40, 40}, {110, 20}), {0.1f, 0.1f, 0.12f, 1.0f}, 8.0f)
        .raycastTarget = false;
    box(element("Bars", parent, {0.5f, 0.5f}, {78, 52}, {16, 60}), colours::soft, 6.0f).raycastTarget = false;
}

// Fills SelectionPanel, LevelButtons and LockImages on the screen. The two lists grow together, so
// index i in both belongs to level i + 1.
void levelPanel(LevelSelectionScreen& ls, Transform& canvas, const Ref<LevelSelectionScreen>& c) {
    GameObject& p = classicui::panel("SelectionPanel", canvas, true);
    Transform& t = p.transform();
    ls.SelectionPanel = &p;
    labelAt("Heading", t, {0.5f, 1.0f}, {0, -195}, {700, 50}, "Choose a level", 34.0f, true);

    // kLastButton is an index, not a count, hence the <=: a value of 4 would make Level1 to
    // Level5.
    for (int i = 0; i <= LevelSelectionScreen::kLastButton; ++i) {
        const int levelNo = i + 1;
        const std::string n = std::to_string(levelNo);
        // The caption stays empty because the two labels below carry the card's text. levelNo is
        // captured by value, since the loop is long over when a click comes.
        Button& b =
            button("Level" + n, t, {0.5f, 0.5f}, {0, -30}, {300, 300}, "", colours::blue, [c, levelNo] {
                if (c) c->SelectLevel(levelNo);
            });
        labelAt("Caption", b.transform(), {0.5f, 0.5f}, {0, 70}, {260, 40}, "LEVEL", 30.0f, true,
                colours::soft);
        labelAt("Number", b.transform(), {0.5f, 0.5f}, {0, -10}, {260, 120}, n, 110.0f, true);
        // The cards share one spot, so just the first starts active.
        b.gameObject().setActive(i == 0);
        ls.LevelButtons.emplace_back(&b.gameObject());
        // The padlock is a sibling of the card, not its child, so hiding the card leaves the
        // padlock as it was; the two have to be switched separately.
        GameObject& lock = classicui::lockOverlay("Lock" + n, t, {0.5f, 0.5f}, {0, -30}, {300, 300});
        lock.setActive(false);
        ls.LockImages.emplace_back(&lock);
    }
    button("Previous", t, {0.5f, 0.5f}, {-250, -30}, {96, 96}, "", colours::grey,
           call(c, &LevelSelectionScreen::PreviousLevel), Image::Icon::Back);
    button("Next", t, {0.5f, 0.5f}, {250, -30}, {96, 96}, "", colours::grey,
           call(c, &LevelSelectionScreen::NextLevel), Image::Icon::Next);
    button("Back", t, {0.0f, 1.0f}, {120, -70}, {200, 60}, "Back", colours::grey,
           call(c, &LevelSelectionScreen::Back), Image::Icon::Back);
}

void bikePanel(LevelSelectionScreen& ls, Transform& canvas, const Ref<LevelSelectionScreen>& c) {
    GameObject& p = classicui::panel("BikePanel", canvas, false);
    Transform& t = p.transform();
    ls.BikePanel = &p;
    labelAt("Heading", t, {0.5f, 1.0f}, {0, -195}, {700, 50}, "Choose a bike", 34.0f, true);

    // Bikes and BuyBikeButton each gain one entry per pass, the free bike included, so one bike
    // number indexes both.
    for (int i = 0; i < prefab::kBikeCount; ++i) {
        const BikeLook& look = kBikeLooks[i];
        GameObject& card = element(prefab::bikeName(i), t, {0.5f, 0.5f}, {0, -40}, {420, 330});
        box(card, colours::card, 28.0f).raycastTarget = false;
        labelAt("Name", card.transform(), {0.5f, 1.0f}, {0, -36}, {380, 50}, prefab::bikeName(i), 38.0f, true,
                colours::gold);
        labelAt("Blurb", card.transform(), {0.5f, 1.0f}, {0, -76}, {380, 30}, look.blurb, 22.0f, false,
                colours::soft);
        GameObject& art = element("Art", card.transform(), {0.5f, 0.5f}, {0, -10}, {300, 160});
        bikeDrawing(art.transform(), look.colour);
        card.setActive(i == 0);
        ls.Bikes.emplace_back(&card);

        const std::string price = look.price > 0 ? "Buy  $ " + std::to_string(look.price) : "Owned";
        // The buy buttons sit on the panel at the same spot as the Ride button, so they start
        // inactive. UnlockBike gets no bike number from them and has to work from the screen's own
        // state.
        GameObject& buy = button("Buy" + std::to_string(i), t, {0.5f, 0.5f}, {0, -262}, {280, 70}, price,
                                 colours::orange, call(c, &LevelSelectionScreen::UnlockBike))
                              .gameObject();
        buy.setActive(false);
        ls.BuyBikeButton.emplace_back(&buy);
    }
    ls.SelectBike = &button("SelectBike", t, {0.5f, 0.5f}, {0, -262}, {280, 70}, "Ride", colours::green,
                            call(c, &LevelSelectionScreen::OnSelectBike), Image::Icon::Play)
                         .gameObject();
    button("PreviousBike", t, {0.5f, 0.5f}, {-300, -40}, {96, 96}, "", colours::grey,
           call(c, &LevelSelectionScreen::PreviousBike), Image::Icon::Back);
    button("NextBike", t, {0.5f, 0.5f}, {300, -40}, {96, 96}, "", colours::grey,
           call(c, &LevelSelectionScreen::NextBike), Image::Icon::Next);
    button("BackToLevels", t, {0.0f, 1.0f}, {120, -70}, {200, 60}, "Back", colours::grey,
           call(c, &LevelSelectionScreen::BacktoLevelSelection), Image::Icon::Back);
}

// Screen must derive from LevelSelectionScreen, the type both panel builders work on. The
// component is added before its fields are filled because the button callbacks need a Ref to it,
// so code that runs during addComponent cannot count on the panels yet.
template <class Screen> void buildScreen(const std::string& title) {
    GameObject& root = createObject("LevelSelection");
    auto& ls = root.addComponent<Screen>();
    const Ref<LevelSelectionScreen> c(&ls);
    ls.BGMusic = &classicui::menuMusic();
    Transform& canvas = classicui::stage(title);
    ls.Score = &classicui::scoreChip(canvas);
    levelPanel(ls, canvas, c);
    bikePanel(ls, canvas, c);
    ls.LoadingPanel = &classicui::loadingCover(canvas, false);
}

} // namespace

scenetable::Steps scenetable::levelSelection() {
    return {nullptr, [](Scene&, const ScenePrepared&) { buildScreen<LevelSelectionController>("SET 1"); }};
}

// Set 2 runs on LevelSelection and set 1 on LevelSelectionController; the layout is shared, and
// the root object is called "LevelSelection" in both.
scenetable::Steps scenetable::levelSelection2() {
    return {nullptr, [](Scene&, const ScenePrepared&) { buildScreen<LevelSelection>("SET 2"); }};
}
