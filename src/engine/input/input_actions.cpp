// Actions and the controller inputs that drive them. The shipped table (bindings.json) sets
// the defaults; the settings screen and the player's settings file change keys and buttons.
#include "engine/input/input.h"
#include "engine/input/input_actions_state.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace engine {
namespace {

// A name's position is the number passed to getJoystickButton, so inserting or reordering entries
// would make bindings read other buttons.
const std::vector<std::string> kButtons = {"a",
                                           "b",
                                           "x",
                                           "y",
                                           "back",
                                           "guide",
                                           "start",
                                           "leftstick",
                                           "rightstick",
                                           "leftshoulder",
                                           "rightshoulder",
                                           "dpup",
                                           "dpdown",
                                           "dpleft",
                                           "dpright"};
const char* const kSticks[] = {"leftx", "lefty", "rightx", "righty", "lefttrigger", "righttrigger"};

Input::Action act(const char* name, const char* label, const char* axis, int sign,
                  std::vector<std::string> keys, std::vector<std::string> buttons) {
    return {name, label, axis, sign, std::move(keys), std::move(buttons)};
}

// Used until the shipped table is read (tests that never read it, or a missing file).
std::vector<Input::Action> builtIn() {
    return {
        act("throttle", "Throttle", "Vertical", 1, {"UpArrow", "W"}, {"dpup", "x", "lefty-"}),
        act("brake", "Brake", "Vertical", -1, {"DownArrow", "S"}, {"dpdown", "b", "lefty+"}),
        act("leanBack", "Lean back", "Horizontal", -1, {"LeftArrow", "A"}, {"dpleft", "leftx-"}),
        act("leanForward", "Lean forward", "Horizontal", 1, {"RightArrow", "D"}, {"dpright", "leftx+"}),
        act("jump", "Jump", "Fire1", 1, {"Space"}, {"a"}),
        act("restart", "Restart", "", 1, {"R"}, {"y"}),
        act("checkpoint", "Checkpoint", "", 1, {"C"}, {"leftshoulder"}),
        act("pause", "Pause", "", 1, {"P"}, {"start"}),
    };
}

// `actions` is the live table that reads and rebinding use; `defaults` is the copy that
// resetBindingsToDefault restores.
struct ActionState {
    std::vector<Input::Action> defaults = builtIn();
    std::vector<Input::Action> actions = builtIn();
    float deadZone = 0.2f;
    // Current stick values and those from the start of the frame; comparing the two reveals a
    // stick that has just crossed half way.
    std::map<std::string, float> sticks, sticksBefore;
    std::vector<std::string> controllers;
};

// Separate from the st() in input.cpp: each sits in its own unnamed namespace and holds different
// state.
ActionState& st() {
    static ActionState s;
    return s;
}

Input::Action* mutableAction(const std::string& name) {
    for (auto& a : st().actions)
        if (a.name == name) return &a;
    return nullptr;
}

// Expects a name ending in its sign, which is cut off to find the stick. With a dead zone of 0.2,
// a lefty of -0.6 gives "lefty-" (0.6 - 0.2) / 0.8 = 0.5, and "lefty+" gives 0. A dead zone of 1
// returns 0 before the division, since setStick limits values to 1.
float stickHalf(const std::map<std::string, float>& sticks, const std::string& control, float deadZone) {
    const std::string stick = control.substr(0, control.size() - 1);
    auto it = sticks.find(stick);
    if (it == sticks.end()) return 0.0f;
    const float v = control.back() == '+' ? it->second : -it->second;
    return v <= deadZone ? 0.0f : std::min(1.0f, (v - deadZone) / (1.0f - deadZone));
}

bool actionHeld(const Input::Action& a) {
    for (const auto& k : a.keys)
        if (Input::getKey(k)) return true;
    // Uses the same half-way threshold as getActionDown, so a stick starts being held in the frame
    // its press is reported.
    for (const auto& b : a.buttons)
        if (Input::controlValue(b) > 0.5f) return true;
    return false;
}

} // namespace

namespace input_detail {

// Inputs on the same side don't add up: the strongest one counts. The two sides then subtract, so
// a throttle stick at 0.5 against a held brake key gives 0.5 - 1 = -0.5, and both keys together
// give 0.
float actionAxis(const std::string& axis) {
    float positive = 0.0f, negative = 0.0f;
    for (const auto& a : st().actions) {
        if (a.axis != axis) continue;
        float v = 0.0f;
        for (const auto& k : a.keys)
            if (Input::getKey(k)) v = 1.0f;
        for (const auto& b : a.buttons)
            v = std::max(v, Input::controlValue(b));
        float& side = a.sign > 0 ? positive : negative;
        side = std::max(side, v);
    }
    return std::clamp(positive - negative, -1.0f, 1.0f);
}

void actionsBeginFrame() {
    // Has to run before the frame's setStick calls; afterwards both maps would match and no stick
    // press would be seen.
    st().sticksBefore = st().sticks;
}

// Clearing both maps keeps the reset itself from looking like a stick press. Bindings, dead zone
// and controller names stay.
void actionsReset() {
    st().sticks.clear();
    st().sticksBefore.clear();
}

} // namespace input_detail

const std::vector<Input::Action>& Input::actions() {
    return st().actions;
}
const std::vector<Input::Action>& Input::defaultActions() {
    return st().defaults;
}

const Input::Action* Input::action(const std::string& name) {
    // Null for an unknown name. The pointer leads into the live table, so don't keep it across
    // setDefaultActions or resetBindingsToDefault, which replace the contents.
    return mutableAction(name);
}

bool Input::setActionKeys(const std::string& name, std::vector<std::string> keys) {
    Action* a = mutableAction(name);
    if (!a) return false;
    // Replaces the whole list, and an empty one leaves the action without keys. Names are not
    // checked here; one that no setKey call uses just never reads as held.
    a->keys = std::move(keys);
    return true;
}

bool Input::setActionButtons(const std::string& name, std::vector<std::string> buttons) {
    Action* a = mutableAction(name);
    if (!a) return false;
    a->buttons = std::move(buttons);
    return true;
}

bool Input::getAction(const std::string& name) {
    const Action* a = action(name);
    return a && actionHeld(*a);
}

// Fires for each binding on its own: pressing W while UpArrow is already held reports throttle
// down again, unlike getButtonDown, which looks at the combined axis.
bool Input::getActionDown(const std::string& name) {
    const Action* a = action(name);
    if (!a) return false;
    for (const auto& k : a->keys)
        if (getKeyDown(k)) return true;
    for (const auto& b : a->buttons) {
        if (const int i = buttonIndex(b); i >= 0 && getJoystickButtonDown(i)) return true;
        // With a dead zone of 0.2, a stick half going from 0.5 to 0.7 rescales from 0.375 to 0.625
        // and fires. The next frame starts at 0.625, so holding it there doesn't fire again.
        if (isStickHalf(b) && stickHalf(st().sticks, b, st().deadZone) > 0.5f &&
            stickHalf(st().sticksBefore, b, st().deadZone) <= 0.5f)
            return true;
    }
    return false;
}

void Input::setDefaultActions(std::vector<Action> actions, float deadZone) {
    // Copied first because the next line moves the argument away. Live bindings are replaced too,
    // so a player's own changes must be applied after this call.
    st().defaults = actions;
    st().actions = std::move(actions);
    st().deadZone = deadZone;
}

void Input::resetBindingsToDefault() {
    // Restores keys, buttons and the other action fields, but leaves the dead zone as it is.
    st().actions = st().defaults;
}

void Input::setStick(const std::string& stick, float value) {
    st().sticks[stick] = std::clamp(value, -1.0f, 1.0f);
}

// Gives the value without the dead zone, and 0 for a stick that has not been set.
float Input::stick(const std::string& stick) {
    auto it = st().sticks.find(stick);
    return it == st().sticks.end() ? 0.0f : it->second;
}

float Input::deadZone() {
    return st().deadZone;
}

void Input::setControllerNames(std::vector<std::string> names) {
    st().controllers = std::move(names);
}
const std::vector<std::string>& Input::controllerNames() {
    return st().controllers;
}

float Input::controlValue(const std::string& control) {
    // Button names are tried first; -1 means the name is not a button and may be a stick half.
    if (const int i = buttonIndex(control); i >= 0) return getJoystickButton(i) ? 1.0f : 0.0f;
    if (isStickHalf(control)) return stickHalf(st().sticks, control, st().deadZone);
    return 0.0f;
}

// Lists buttons in numbering order, then stick halves, using the same press test as getActionDown,
// so a name returned here can be bound as it is.
std::vector<std::string> Input::controlsDown() {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < kButtons.size(); ++i)
        if (getJoystickButtonDown(int(i))) out.push_back(kButtons[i]);
    for (const char* stick : kSticks)
        for (const char* half : {"-", "+"}) {
            const std::string control = std::string(stick) + half;
            if (stickHalf(st().sticks, control, st().deadZone) > 0.5f &&
                stickHalf(st().sticksBefore, control, st().deadZone) <= 0.5f)
                out.push_back(control);
        }
    return out;
}

int Input::buttonIndex(const std::string& name) {
    auto it = std::find(kButtons.begin(), kButtons.end(), name);
    return it == kButtons.end() ? -1 : int(it - kButtons.begin());
}

const std::vector<std::string>& Input::buttonNames() {
    return kButtons;
}

bool Input::isStickHalf(const std::string& control) {
    // The length test comes first because back() on an empty string is undefined; it also rejects
    // a lone sign. Names such as "dpup" fail on the missing sign.
    if (control.size() < 2 || (control.back() != '+' && control.back() != '-')) return false;
    const std::string stick = control.substr(0, control.size() - 1);
    return std::any_of(std::begin(kSticks), std::end(kSticks), [&](const char* s) { return stick == s; });
}

} // namespace engine
