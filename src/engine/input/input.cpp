#include "engine/input/input.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

namespace engine {
namespace {

struct AxisBinding {
    std::string negative;
    std::string positive;
};

struct InputState {
    std::set<std::string> held, down, up;
    std::set<int> joyHeld, joyDown;
    std::set<int> mouseHeld, mouseDown, mouseUp;
    glm::vec2 mouse{0.0f};
    std::vector<Touch> touches;
    glm::vec3 acceleration{0.0f};
    ScreenOrientation orientation = ScreenOrientation::LandscapeLeft;
    std::map<std::string, std::vector<AxisBinding>> bindings;
    std::map<std::string, std::map<std::string, float>> sources;
    std::map<std::string, bool> buttonWasHeld, buttonDownThisFrame;
    bool touchScreen = false;
    InputDevice device = InputDevice::KeyboardMouse;
    std::vector<Input::GamepadAxisBinding> gamepad;
    float deadZone = 0.2f;
};

InputState& st() {
    static InputState s = [] {
        InputState i;
        return i;
    }();
    return s;
}

void defaultBindings(InputState& s) {
    s.bindings.clear();
    s.bindings["Horizontal"] = {{"LeftArrow", "RightArrow"}, {"A", "D"}};
    s.bindings["Vertical"] = {{"DownArrow", "UpArrow"}, {"S", "W"}};
    s.bindings["Fire1"] = {{"", "Space"}};
    s.gamepad = {{"Horizontal", "leftx", false, "dpleft", "dpright"},
                 {"Vertical", "lefty", true, "dpdown", "dpup"},
                 {"Fire1", "", false, "", "a"}};
    s.deadZone = 0.2f;
}

struct DefaultsOnce {
    DefaultsOnce() { defaultBindings(st()); }
} g_defaults;

float keyAxis(const InputState& s, const std::string& name) {
    auto it = s.bindings.find(name);
    if (it == s.bindings.end()) return 0.0f;
    float v = 0.0f;
    for (const auto& b : it->second) {
        if (!b.negative.empty() && s.held.count(b.negative)) v -= 1.0f;
        if (!b.positive.empty() && s.held.count(b.positive)) v += 1.0f;
    }
    return std::clamp(v, -1.0f, 1.0f);
}

} // namespace

float Input::getAxisRaw(const std::string& name) {
    auto& s = st();
    float v = keyAxis(s, name);
    auto it = s.sources.find(name);
    if (it != s.sources.end())
        for (const auto& [src, value] : it->second)
            if (std::fabs(value) > std::fabs(v)) v = value;
    return std::clamp(v, -1.0f, 1.0f);
}

float Input::getAxis(const std::string& name) {
    return getAxisRaw(name);
}

bool Input::getButton(const std::string& name) {
    return getAxisRaw(name) > 0.5f;
}

bool Input::getButtonDown(const std::string& name) {
    auto& s = st();
    return s.buttonDownThisFrame[name] || (getButton(name) && !s.buttonWasHeld[name]);
}

bool Input::getKey(const std::string& key) {
    return st().held.count(key) > 0;
}
bool Input::getKeyDown(const std::string& key) {
    return st().down.count(key) > 0;
}
bool Input::getKeyUp(const std::string& key) {
    return st().up.count(key) > 0;
}
bool Input::getJoystickButton(int b) {
    return st().joyHeld.count(b) > 0;
}
bool Input::getJoystickButtonDown(int b) {
    return st().joyDown.count(b) > 0;
}
glm::vec2 Input::mousePosition() {
    return st().mouse;
}
bool Input::getMouseButton(int b) {
    return st().mouseHeld.count(b) > 0;
}
bool Input::getMouseButtonDown(int b) {
    return st().mouseDown.count(b) > 0;
}
bool Input::getMouseButtonUp(int b) {
    return st().mouseUp.count(b) > 0;
}
const std::vector<Touch>& Input::touches() {
    return st().touches;
}
int Input::touchCount() {
    return int(st().touches.size());
}
glm::vec3 Input::acceleration() {
    return st().acceleration;
}
ScreenOrientation Input::orientation() {
    return st().orientation;
}

void Input::beginFrame() {
    auto& s = st();
    s.down.clear();
    s.up.clear();
    s.joyDown.clear();
    s.mouseDown.clear();
    s.mouseUp.clear();
    for (const auto& [name, b] : s.bindings)
        s.buttonWasHeld[name] = getButton(name);
    for (const auto& [name, src] : s.sources)
        s.buttonWasHeld[name] = getButton(name);
    for (auto& [name, d] : s.buttonDownThisFrame)
        d = false;
    // Touches that ended last frame are gone; the rest are stationary until moved.
    auto& t = s.touches;
    t.erase(std::remove_if(t.begin(), t.end(),
                           [](const Touch& x) {
                               return x.phase == TouchPhase::Ended || x.phase == TouchPhase::Canceled;
                           }),
            t.end());
    for (auto& x : t) {
        x.phase = TouchPhase::Stationary;
        x.deltaPosition = {0, 0};
    }
}

void Input::setKey(const std::string& key, bool isDown) {
    auto& s = st();
    if (isDown) s.device = InputDevice::KeyboardMouse;
    if (isDown) {
        if (s.held.insert(key).second) s.down.insert(key);
    } else if (s.held.erase(key)) {
        s.up.insert(key);
    }
}

void Input::setJoystickButton(int b, bool isDown) {
    auto& s = st();
    if (isDown) s.device = InputDevice::Controller;
    if (isDown) {
        if (s.joyHeld.insert(b).second) s.joyDown.insert(b);
    } else {
        s.joyHeld.erase(b);
    }
}

namespace {
Touch* mouseTouch(InputState& s) {
    for (auto& t : s.touches)
        if (t.fingerId == 0) return &t;
    return nullptr;
}
} // namespace

void Input::setMousePosition(glm::vec2 p) {
    auto& s = st();
    if (!s.touchScreen && s.mouseHeld.count(0))
        if (Touch* t = mouseTouch(s); t && t->phase != TouchPhase::Ended) {
            t->deltaPosition += p - t->position;
            t->position = p;
            if (t->phase == TouchPhase::Stationary) t->phase = TouchPhase::Moved;
        }
    s.mouse = p;
}

void Input::setMouseButton(int b, bool isDown) {
    auto& s = st();
    if (isDown) s.device = InputDevice::KeyboardMouse;
    if (isDown) {
        if (s.mouseHeld.insert(b).second) {
            s.mouseDown.insert(b);
            if (b == 0 && !s.touchScreen) {
                Touch t;
                t.fingerId = 0;
                t.position = s.mouse;
                t.phase = TouchPhase::Began;
                if (Touch* old = mouseTouch(s))
                    *old = t;
                else
                    s.touches.insert(s.touches.begin(), t);
            }
        }
    } else if (s.mouseHeld.erase(b)) {
        s.mouseUp.insert(b);
        if (b == 0 && !s.touchScreen)
            if (Touch* t = mouseTouch(s)) t->phase = TouchPhase::Ended;
    }
}

void Input::setTouchScreenPresent(bool present) {
    auto& s = st();
    if (present && !s.touchScreen) s.device = InputDevice::Touch;
    s.touchScreen = present;
}
InputDevice Input::deviceInUse() {
    return st().device;
}
bool Input::mouseActsAsTouch() {
    return !st().touchScreen;
}
const std::vector<Input::GamepadAxisBinding>& Input::gamepadBindings() {
    return st().gamepad;
}
void Input::bindGamepadAxis(GamepadAxisBinding b) {
    st().gamepad.push_back(std::move(b));
}
float Input::deadZone() {
    return st().deadZone;
}

void Input::replaceAxisKeys(const std::string& axis,
                            const std::vector<std::pair<std::string, std::string>>& keys) {
    auto& list = st().bindings[axis];
    list.clear();
    for (const auto& [neg, pos] : keys)
        list.push_back({neg, pos});
}

void Input::setGamepadBindings(std::vector<GamepadAxisBinding> bindings, float dz) {
    st().gamepad = std::move(bindings);
    st().deadZone = dz;
}

void Input::setTouches(std::vector<Touch> touches) {
    auto& s = st();
    for (const Touch& t : touches)
        if (t.phase == TouchPhase::Began) s.device = InputDevice::Touch;
    s.touches = std::move(touches);
}
void Input::setAcceleration(glm::vec3 a) {
    st().acceleration = a;
}
void Input::setOrientation(ScreenOrientation o) {
    st().orientation = o;
}

void Input::setAxisSource(const std::string& axis, const std::string& source, float value) {
    auto& s = st();
    const bool wasHeld = getButton(axis);
    if (value == 0.0f)
        s.sources[axis].erase(source);
    else
        s.sources[axis][source] = std::clamp(value, -1.0f, 1.0f);
    // A stick pushed well past its dead zone means the player took the controller.
    if (source == "gamepad" && std::fabs(value) >= 0.5f) s.device = InputDevice::Controller;
    s.buttonWasHeld.try_emplace(axis, false);
    if (!wasHeld && getButton(axis)) s.buttonDownThisFrame[axis] = true;
}

void Input::clearAxisSources(const std::string& source) {
    for (auto& [axis, srcs] : st().sources)
        srcs.erase(source);
}

void Input::bindAxis(const std::string& axis, const std::string& neg, const std::string& pos) {
    st().bindings[axis].push_back({neg, pos});
}

void Input::clearBindings() {
    st().bindings.clear();
    st().gamepad.clear();
}
void Input::resetBindingsToDefault() {
    defaultBindings(st());
}

void Input::reset() {
    auto& s = st();
    s.held.clear();
    s.down.clear();
    s.up.clear();
    s.joyHeld.clear();
    s.joyDown.clear();
    s.mouseHeld.clear();
    s.mouseDown.clear();
    s.mouseUp.clear();
    s.touches.clear();
    s.device = s.touchScreen ? InputDevice::Touch : InputDevice::KeyboardMouse;
    s.acceleration = {0, 0, 0};
    s.sources.clear();
    s.buttonWasHeld.clear();
    s.buttonDownThisFrame.clear();
}

} // namespace engine
