/*
 * Builds the help line for the device in use and puts it into the Text on the same object. Each
 * frame apply picks the fixed touch text or asks describe for the current bindings; describe lines
 * up the inputs of the actions by slot, and pairUp joins the labels of one slot.
 */
#include "game/scenes/bound_controls_text.h"

#include "engine/core/game_object.h"
#include "engine/input/input.h"
#include "engine/ui/text.h"
#include "game/scenes/controls_menu.h"

#include <algorithm>

using namespace engine;

namespace {

// "D-pad up" and "D-pad down" read "D-pad up / down": words the labels share at the front
// are said once.
std::string pairUp(const std::vector<std::string>& labels) {
    std::string out;
    std::string shared;
    for (std::size_t i = 0; i < labels.size(); ++i) {
        const std::string& l = labels[i];
        std::string said = l;
        if (i > 0 && !shared.empty() && l.rfind(shared, 0) == 0) said = l.substr(shared.size());
        out += (i ? " / " : "") + said;
        if (i == 0) {
            // The words of the first label up to its last blank, when every other label shares them.
            const auto blank = l.rfind(' ');
            // For "D-pad up" the last blank is at 5, so shared becomes "D-pad " and a second label
            // "D-pad down" is said as "down". A first label without a blank shares nothing, and
            // one label that differs clears it for all.
            shared = blank == std::string::npos ? "" : l.substr(0, blank + 1);
            for (std::size_t j = 1; j < labels.size(); ++j)
                if (labels[j].rfind(shared, 0) != 0) shared.clear();
        }
    }
    return out;
}

} // namespace

std::string BoundControlsText::describe(const std::vector<std::string>& actions, bool controller) {
    std::vector<std::vector<std::string>> inputs;
    std::size_t slots = 0;
    for (const auto& name : actions) {
        const Input::Action* a = Input::action(name);
        // An unknown action counts as one without inputs, so its place in the line is kept.
        inputs.push_back(a ? (controller ? a->buttons : a->keys) : std::vector<std::string>{});
        slots = std::max(slots, inputs.back().size());
    }
    std::string out;
    // With the keys UpArrow and W for one action and only DownArrow for the other there are two
    // slots, which read "Up / Down  or  W / -".
    for (std::size_t slot = 0; slot < slots; ++slot) {
        std::vector<std::string> labels;
        for (const auto& list : inputs)
            labels.push_back(slot >= list.size() ? "-"
                             : controller        ? ControlsMenu::controlLabel(list[slot])
                                                 : ControlsMenu::keyLabel(list[slot]));
        out += (slot ? "  or  " : "") + pairUp(labels);
    }
    return out;
}

void BoundControlsText::apply() {
    auto* t = gameObject().getComponent<Text>();
    if (!t) return;
    const InputDevice d = Input::deviceInUse();
    std::string want;
    if (d == InputDevice::Touch) {
        want = touch;
    } else {
        const bool controller = d == InputDevice::Controller;
        const std::string bound = describe(actions, controller);
        // The ending is added only to real bindings; the unbound text stands alone.
        want = bound.empty() ? unbound : bound + (controller ? controllerAfter : keyboardAfter);
    }
    // This runs every frame, so the text is set only when the line has changed.
    if (t->text != want) t->setText(want);
}
