/*
 * Lets the player rebind actions slot by slot. Listen marks one slot as waiting and starts input
 * capture; onUpdate then looks at the keys and controls that went down and ends in bind, clearSlot
 * or a cancel. Those change the bindings held by Input, save them to the user settings and redraw
 * the slots through refresh. listening_ is the shared state: the index of the waiting slot, or -1,
 * and it must be read before stopListening resets it.
 */
#include "game/scenes/controls_menu.h"

#include "engine/core/engine.h"
#include "engine/core/user_settings.h"
#include "engine/input/input.h"

#include <algorithm>
#include <map>
#include <nlohmann/json.hpp>

using namespace engine;

namespace {

const std::map<std::string, std::string>& keyNames() {
    static const std::map<std::string, std::string> m{
        {"UpArrow", "Up"},
        {"DownArrow", "Down"},
        {"LeftArrow", "Left"},
        {"RightArrow", "Right"},
        {"LeftShift", "Left Shift"},
        {"RightShift", "Right Shift"},
        {"LeftControl", "Left Ctrl"},
        {"RightControl", "Right Ctrl"},
        {"LeftAlt", "Left Alt"},
        {"RightAlt", "Right Alt"},
        {"KeypadEnter", "Keypad Enter"},
    };
    return m;
}

const std::map<std::string, std::string>& controlNames() {
    static const std::map<std::string, std::string> m{
        {"a", "A"},
        {"b", "B"},
        {"x", "X"},
        {"y", "Y"},
        {"back", "Back"},
        {"guide", "Guide"},
        {"start", "Start"},
        {"leftstick", "Left stick press"},
        {"rightstick", "Right stick press"},
        {"leftshoulder", "Left shoulder"},
        {"rightshoulder", "Right shoulder"},
        {"dpup", "D-pad up"},
        {"dpdown", "D-pad down"},
        {"dpleft", "D-pad left"},
        {"dpright", "D-pad right"},
        {"leftx-", "Left stick left"},
        {"leftx+", "Left stick right"},
        {"lefty-", "Left stick up"},
        {"lefty+", "Left stick down"},
        {"rightx-", "Right stick left"},
        {"rightx+", "Right stick right"},
        {"righty-", "Right stick up"},
        {"righty+", "Right stick down"},
        {"lefttrigger+", "Left trigger"},
        {"righttrigger+", "Right trigger"},
    };
    return m;
}

std::vector<std::string> inputsOf(const Input::Action& a, bool controller) {
    return controller ? a.buttons : a.keys;
}

void setInputs(const std::string& action, bool controller, std::vector<std::string> list) {
    if (controller)
        Input::setActionButtons(action, std::move(list));
    else
        Input::setActionKeys(action, std::move(list));
}

} // namespace

std::string ControlsMenu::keyLabel(const std::string& key) {
    auto it = keyNames().find(key);
    // A key without an entry is shown under its own name, so "W" stays "W" and the table needs
    // only the names that read badly.
    return it == keyNames().end() ? key : it->second;
}

std::string ControlsMenu::controlLabel(const std::string& control) {
    auto it = controlNames().find(control);
    return it == controlNames().end() ? control : it->second;
}

void ControlsMenu::onEnable() {
    refresh();
    showControllers();
    say("Press a slot, then the key or controller input for it", false);
}

void ControlsMenu::onDisable() {
    stopListening();
}

void ControlsMenu::Listen(int slot) {
    if (slot < 0 || slot >= int(slots.size())) return;
    // Pressing the slot that already waits cancels it, just as Escape does.
    if (listening_ == slot) {
        stopListening();
        refresh();
        say("Nothing changed", false);
        return;
    }
    listening_ = slot;
    // The click (or Return) that chose the slot is not the key to bind.
    listenFrame_ = Time::frameCount();
    Input::beginCapture();
    refresh();
    const Slot& s = slots[std::size_t(slot)];
    const Input::Action* a = Input::action(s.action);
    say(std::string(s.controller ? "Press a controller button or push a stick" : "Press a key") + " for " +
            (a ? a->label : s.action) + " (Escape cancels, Delete clears)",
        false);
}

void ControlsMenu::ResetToDefaults() {
    // Listening ends first, or refresh would still show the waiting slot as "Press...".
    stopListening();
    Input::resetBindingsToDefault();
    UserSettings::erase("input");
    refresh();
    say("Controls are back to the defaults", false);
}

void ControlsMenu::onUpdate() {
    showControllers();
    if (listening_ < 0 || Time::frameCount() <= listenFrame_) return;
    const bool controller = slots[std::size_t(listening_)].controller;
    // Keys are checked first and for both kinds of slot, so Escape and Delete also work while a
    // controller slot waits.
    for (const auto& key : Input::keysDown()) {
        if (key == "Escape") {
            stopListening();
            refresh();
            say("Nothing changed", false);
            return;
        }
        if (key == "Delete" || key == "Backspace") {
            clearSlot();
            return;
        }
        // Other keys mean nothing to a controller slot; the loop goes on in case Escape or Delete
        // went down in the same frame.
        if (controller) continue;
        // Escape was dealt with above, so this catches the other reserved keys. The slot goes on
        // waiting, and the player can press another key at once.
        if (std::find(std::begin(kReservedKeys), std::end(kReservedKeys), key) != std::end(kReservedKeys)) {
            say(keyLabel(key) + " keeps its own job and cannot be bound", true);
            return;
        }
        bind(key);
        return;
    }
    if (controller)
        for (const auto& control : Input::controlsDown()) {
            bind(control);
            return;
        }
}

// Takes the input away from the other actions first, then puts it into the slot, and saves once at
// the end. Only lists of the same kind are searched: a key is looked for among keys, a controller
// input among controller inputs.
void ControlsMenu::bind(const std::string& input) {
    // A copy, taken first because stopListening sets listening_ to -1.
    const Slot s = slots[std::size_t(listening_)];
    stopListening();
    const Input::Action* mine = Input::action(s.action);
    if (!mine) return;
    const std::string label = s.controller ? controlLabel(input) : keyLabel(input);
    // One input drives one action: a clash moves it here and says so.
    std::vector<std::string> movedFrom;
    for (const auto& other : Input::actions()) {
        if (other.name == s.action) continue;
        auto list = inputsOf(other, s.controller);
        const auto end = std::remove(list.begin(), list.end(), input);
        // remove returns the end of the list when nothing matched, so actions without this input
        // are neither rewritten nor named in the warning.
        if (end == list.end()) continue;
        list.erase(end, list.end());
        movedFrom.push_back(other.label);
        setInputs(other.name, s.controller, std::move(list));
    }
    auto list = inputsOf(*Input::action(s.action), s.controller);
    std::size_t at = std::size_t(s.index);
    // The action may already have this input in another slot, and that one goes so it is not
    // listed twice. With Up and W, putting Up into slot 1 erases entry 0 and moves at from 1 to 0,
    // which leaves Up alone. Putting W into slot 0 erases entry 1, and W then replaces Up.
    // Choosing the input the slot already has changes nothing.
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i] == input && i != at) {
            list.erase(list.begin() + std::ptrdiff_t(i));
            if (i < at) --at;
            break;
        }
    // A slot past the end of the list appends, so the lists have no gaps: binding slot 1 of an
    // action without inputs makes it the first, and it shows in slot 0.
    if (at < list.size())
        list[at] = input;
    else
        list.push_back(input);
    setInputs(s.action, s.controller, std::move(list));
    // save reads the bindings back from Input, so it has to follow setInputs.
    save();
    refresh();
    const std::string actionLabel = Input::action(s.action)->label;
    if (movedFrom.empty()) {
        say(actionLabel + ": " + label, false);
    } else {
        std::string from;
        for (std::size_t i = 0; i < movedFrom.size(); ++i)
            from += (i ? ", " : "") + movedFrom[i];
        say(label + " was bound to " + from + "; now it is " + actionLabel + " only", true);
    }
}

void ControlsMenu::clearSlot() {
    const Slot s = slots[std::size_t(listening_)];
    stopListening();
    const Input::Action* a = Input::action(s.action);
    if (!a) return;
    auto list = inputsOf(*a, s.controller);
    // Later inputs move up: with Up and W, clearing slot 0 leaves W, which then shows in slot 0.
    // Clearing an empty slot erases nothing.
    if (std::size_t(s.index) < list.size()) list.erase(list.begin() + s.index);
    setInputs(s.action, s.controller, std::move(list));
    save();
    refresh();
    say(a->label + ": slot cleared", false);
}

void ControlsMenu::stopListening() {
    // Capture ends only if a slot was waiting, so this can be called at any time. onDisable relies
    // on that: closing the screen while a slot waits must not leave input captured.
    if (listening_ >= 0) Input::endCapture();
    listening_ = -1;
}

void ControlsMenu::say(const std::string& text, bool warning) {
    if (!notice) return;
    notice->text = text;
    notice->color = warning ? warningColour : noticeColour;
}

void ControlsMenu::refresh() {
    for (std::size_t i = 0; i < slots.size(); ++i) {
        const Slot& s = slots[i];
        // Runs over all slots each time, since one binding can change the slots of several
        // actions, and a slot that stopped waiting needs its colour back.
        if (s.background) s.background->color = int(i) == listening_ ? listeningColour : slotColour;
        if (!s.text) continue;
        if (int(i) == listening_) {
            s.text->text = "Press...";
            continue;
        }
        const Input::Action* a = Input::action(s.action);
        const auto list = a ? inputsOf(*a, s.controller) : std::vector<std::string>{};
        // An unknown action gives an empty list, so its slots show "-" like unused ones.
        if (std::size_t(s.index) >= list.size())
            s.text->text = "-";
        else
            s.text->text = s.controller ? controlLabel(list[std::size_t(s.index)])
                                        : keyLabel(list[std::size_t(s.index)]);
    }
}

void ControlsMenu::save() {
    const nlohmann::json changed = nlohmann::json::parse(Input::userBindings());
    // With no changed action left the whole entry is removed, so the settings file holds no empty
    // one.
    if (changed["actions"].empty())
        UserSettings::erase("input");
    else
        UserSettings::set("input", changed);
}

void ControlsMenu::showControllers() {
    std::string line;
    for (const auto& name : Input::controllerNames())
        line += (line.empty() ? "" : ", ") + name;
    line = line.empty() ? "No controller connected" : "Controllers: " + line;
    // Called every frame, so the text is written only when the list has changed. Without a text
    // field the line is not remembered either, and a field set later still gets it.
    if (line == shownControllers_ || !controllers) return;
    shownControllers_ = line;
    controllers->text = line;
}
