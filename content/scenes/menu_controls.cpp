/*
 * Lays the controls card out from the top down and connects it to one ControlsMenu component on
 * the panel root. Each slot button is recorded in menu.slots as it is made, and its handler passes
 * that entry's index to Listen, so building order and slot numbering are tied together. The notice
 * and controller lines are handed to the component as text objects to fill, and their height
 * follows from the number of actions.
 */
#include "content/scenes/menu_controls.h"

#include "engine/input/input.h"
#include "engine/ui/button.h"
#include "game/scenes/controls_menu.h"

using namespace engine;
using namespace levelui;
using Icon = Image::Icon;

namespace menuscene {
namespace {

// Low enough that the card stays clear of the top bar's notice strip at every window size.
constexpr glm::vec2 kCard{1200, 560};
// Row i is centred at -122 - 44 * i from the card's top, so the third row sits at -210. Rows are
// 40 high, which leaves a gap of 4.
constexpr float kFirstRow = -122, kRowStep = 44;
// Slot columns: x of the centre and width, two keys then three controller inputs.
constexpr float kKeyX[2] = {-300, -160}, kKeyW = 130;
// Neighbouring slots are 10 apart: the second key ends at -160 + 65 = -95 and the first pad slot
// starts at 10 - 95 = -85.
constexpr float kPadX[3] = {10, 210, 410}, kPadW = 190;

} // namespace

Panel controlsPanel(Transform& canvas, const std::function<void()>& click,
                    const std::function<void()>& close) {
    Panel p = modalPanel("ControlsPanel", canvas, kCard, false);
    labelAt("Title", *p.card, {0.5f, 1.0f}, {0, -40}, {kCard.x - 60, 52}, "Controls", 36.0f, true,
            colours::gold);
    auto& menu = p.root->addComponent<ControlsMenu>();
    Ref<ControlsMenu> self = &menu;
    menu.noticeColour = colours::soft;
    menu.warningColour = colours::orange;
    menu.slotColour = colours::grey;
    menu.listeningColour = colours::orange;

    labelAt("KeysHeading", *p.card, {0.5f, 1.0f}, {-230, -86}, {300, 30}, "Keys", 22.0f, true, colours::soft);
    labelAt("ControllerHeading", *p.card, {0.5f, 1.0f}, {210, -86}, {580, 30}, "Controller", 22.0f, true,
            colours::soft);
    const auto& actions = Input::actions();
    for (std::size_t i = 0; i < actions.size(); ++i) {
        const auto& a = actions[i];
        GameObject& row =
            element(a.name, *p.card, {0.5f, 1.0f}, {0, kFirstRow - kRowStep * float(i)}, {1140, 40});
        box(row, {1, 1, 1, i % 2 ? 0.03f : 0.07f}, 12.0f).raycastTarget = false;
        labelAt("Action", row.transform(), {0.5f, 0.5f}, {-480, 0}, {200, 40}, a.label, 22.0f, true)
            .alignment = Text::HAlign::Left;
        auto slot = [&](const std::string& name, float x, float w, bool controller, int index) {
            // Read before the push_back below, so n is the index this slot is about to get. With
            // five slots a row, Pad2 of the second action is 5 + 2 + 1 = 8.
            const int n = int(menu.slots.size());
            // The handler outlives this function, so it copies click and n instead of referring to
            // locals, and tests self before use.
            Button& b = button(name, row.transform(), {0.5f, 0.5f}, {x, 0}, {w, 36}, "-", colours::grey,
                               [self, n, click] {
                                   click();
                                   if (self) self->Listen(n);
                               });
            // Relies on button() giving its object a child named Label that holds a Text.
            Text* t = b.gameObject().transform().find("Label")->gameObject().getComponent<Text>();
            t->fontSize = 19.0f;
            menu.slots.push_back({a.name, controller, index, t, b.gameObject().getComponent<Image>()});
        };
        for (int k = 0; k < 2; ++k)
            slot("Key" + std::to_string(k + 1), kKeyX[k], kKeyW, false, k);
        for (int c = 0; c < 3; ++c)
            slot("Pad" + std::to_string(c + 1), kPadX[c], kPadW, true, c);
    }
    // One step past the last row. With eight actions this is -474, and the reset button's lower
    // edge is at -474 - 56 - 23 = -553, just inside the 560 high card.
    const float below = kFirstRow - kRowStep * float(actions.size());
    Text& notice = labelAt("Notice", *p.card, {0.5f, 1.0f}, {0, below - 6}, {1120, 32}, "", 21.0f, false);
    menu.notice = &notice;
    Text& pads = labelAt("Controllers", *p.card, {0.5f, 1.0f}, {-230, below - 56}, {660, 34}, "", 20.0f,
                         false, colours::soft);
    pads.alignment = Text::HAlign::Left;
    menu.controllers = &pads;
    button("ResetControls", *p.card, {0.5f, 1.0f}, {420, below - 56}, {300, 46}, "Reset to defaults",
           colours::blue, [self, click] {
               click();
               if (self) self->ResetToDefaults();
           });
    button(
        "CloseControls", *p.card, {1, 1}, {-40, -40}, {56, 56}, "", colours::red,
        [click, close] {
            click();
            close();
        },
        Icon::Close);
    return p;
}

} // namespace menuscene
