#include "content/scenes/menu_controls.h"

#include "engine/input/input.h"
#include "engine/ui/button.h"
#include "game/scenes/controls_menu.h"

using namespace engine;
using namespace levelui;
using Icon = Image::Icon;

namespace menuscene {
namespace {

constexpr glm::vec2 kCard{1200, 680};
constexpr float kFirstRow = -150, kRowStep = 52;
// Slot columns: x of the centre and width, two keys then three controller inputs.
constexpr float kKeyX[2] = {-300, -160}, kKeyW = 130;
constexpr float kPadX[3] = {10, 210, 410}, kPadW = 190;

} // namespace

Panel controlsPanel(Transform& canvas, const std::function<void()>& click,
                    const std::function<void()>& close) {
    Panel p = modalPanel("ControlsPanel", canvas, kCard, false);
    labelAt("Title", *p.card, {0.5f, 1.0f}, {0, -48}, {kCard.x - 60, 56}, "Controls", 38.0f, true,
            colours::gold);
    auto& menu = p.root->addComponent<ControlsMenu>();
    Ref<ControlsMenu> self = &menu;
    menu.noticeColour = colours::soft;
    menu.warningColour = colours::orange;
    menu.slotColour = colours::grey;
    menu.listeningColour = colours::orange;

    labelAt("KeysHeading", *p.card, {0.5f, 1.0f}, {-230, -104}, {300, 32}, "Keys", 22.0f, true,
            colours::soft);
    labelAt("ControllerHeading", *p.card, {0.5f, 1.0f}, {210, -104}, {580, 32}, "Controller", 22.0f, true,
            colours::soft);
    const auto& actions = Input::actions();
    for (std::size_t i = 0; i < actions.size(); ++i) {
        const auto& a = actions[i];
        GameObject& row =
            element(a.name, *p.card, {0.5f, 1.0f}, {0, kFirstRow - kRowStep * float(i)}, {1140, 46});
        box(row, {1, 1, 1, i % 2 ? 0.03f : 0.07f}, 12.0f).raycastTarget = false;
        labelAt("Action", row.transform(), {0.5f, 0.5f}, {-480, 0}, {200, 40}, a.label, 22.0f, true)
            .alignment = Text::HAlign::Left;
        auto slot = [&](const std::string& name, float x, float w, bool controller, int index) {
            const int n = int(menu.slots.size());
            Button& b = button(name, row.transform(), {0.5f, 0.5f}, {x, 0}, {w, 40}, "-", colours::grey,
                               [self, n, click] {
                                   click();
                                   if (self) self->Listen(n);
                               });
            Text* t = b.gameObject().transform().find("Label")->gameObject().getComponent<Text>();
            t->fontSize = 19.0f;
            menu.slots.push_back({a.name, controller, index, t, b.gameObject().getComponent<Image>()});
        };
        for (int k = 0; k < 2; ++k)
            slot("Key" + std::to_string(k + 1), kKeyX[k], kKeyW, false, k);
        for (int c = 0; c < 3; ++c)
            slot("Pad" + std::to_string(c + 1), kPadX[c], kPadW, true, c);
    }
    const float below = kFirstRow - kRowStep * float(actions.size());
    Text& notice = labelAt("Notice", *p.card, {0.5f, 1.0f}, {0, below - 10}, {1120, 36}, "", 21.0f, false);
    menu.notice = &notice;
    Text& pads = labelAt("Controllers", *p.card, {0.5f, 1.0f}, {-230, below - 66}, {660, 36}, "", 20.0f,
                         false, colours::soft);
    pads.alignment = Text::HAlign::Left;
    menu.controllers = &pads;
    button("ResetControls", *p.card, {0.5f, 1.0f}, {420, below - 66}, {300, 50}, "Reset to defaults",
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
