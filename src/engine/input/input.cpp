/*
 * Keeps one shared input state that setters write and getters read. beginFrame has to run before a
 * frame's setters: it empties the down and up sets and records which axes count as held, so later
 * changes show up as presses. Axis reads combine the action bindings, through
 * input_detail::actionAxis, with values from named sources, and a virtual button is that same axis
 * read against a threshold. Without a touch screen, left mouse events also maintain a touch with
 * finger id 0.
 */
#include "engine/input/input.h"
#include "engine/input/input_actions_state.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

namespace engine {
namespace {

struct InputState {
    std::set<std::string> held, down, up;
    std::set<int> joyHeld, joyDown;
    std::set<int> mouseHeld, mouseDown, mouseUp;
    glm::vec2 mouse{0.0f};
    std::vector<Touch> touches;
    glm::vec3 acceleration{0.0f};
    ScreenOrientation orientation = ScreenOrientation::LandscapeLeft;
    // Axis name, then source name, to value. An axis keeps its entry after its last source is
    // erased, so beginFrame goes on updating its held flag.
    std::map<std::string, std::map<std::string, float>> sources;
    std::map<std::string, bool> buttonWasHeld, buttonDownThisFrame;
    bool touchScreen = false;
    bool capturing = false, captureEnds = false;
};

InputState& st() {
    static InputState s = [] {
        InputState i;
        return i;
    }();
    return s;
}

} // namespace

float Input::getAxisRaw(const std::string& name) {
    auto& s = st();
    // The bindings go first and a source replaces them only with a strictly larger magnitude.
    // Bindings at 0.4 and a source at -0.9 give -0.9; on a tie the earlier value stays.
    float v = input_detail::actionAxis(name);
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
    // Only the positive end counts: an axis at -1 is not a held button.
    return getAxisRaw(name) > 0.5f;
}

bool Input::getButtonDown(const std::string& name) {
    auto& s = st();
    // The flag catches presses made through setAxisSource, even ones already released; the
    // comparison catches keys and controller inputs, which set no flag.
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
    // Read before this frame's events arrive, so this is the state the last frame ended with. Run
    // after the setters, it would hide new presses from getButtonDown.
    for (const auto& a : actions())
        if (!a.axis.empty()) s.buttonWasHeld[a.axis] = getButton(a.axis);
    for (const auto& [name, src] : s.sources)
        s.buttonWasHeld[name] = getButton(name);
    for (auto& [name, d] : s.buttonDownThisFrame)
        d = false;
    input_detail::actionsBeginFrame();
    // A capture ended during the last frame stayed on until its end and stops here.
    if (s.captureEnds) s.capturing = s.captureEnds = false;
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
    if (isDown) {
        // insert reports true only for a key not yet held, so repeated down events give one press.
        // A press and release within one frame leaves the key in both down and up.
        if (s.held.insert(key).second) s.down.insert(key);
    } else if (s.held.erase(key)) {
        s.up.insert(key);
    }
}

void Input::setJoystickButton(int b, bool isDown) {
    auto& s = st();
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
            // Adds up over the frame: moves from 10 to 14 to 17 give a delta of 7. A touch still
            // in Began keeps that phase, so readers don't miss its start.
            t->deltaPosition += p - t->position;
            t->position = p;
            if (t->phase == TouchPhase::Stationary) t->phase = TouchPhase::Moved;
        }
    s.mouse = p;
}

void Input::setMouseButton(int b, bool isDown) {
    auto& s = st();
    if (isDown) {
        if (s.mouseHeld.insert(b).second) {
            s.mouseDown.insert(b);
            if (b == 0 && !s.touchScreen) {
                Touch t;
                t.fingerId = 0;
                // The touch starts at the last known mouse position, so the position must be set
                // before the button.
                t.position = s.mouse;
                t.phase = TouchPhase::Began;
                // A finger 0 released earlier in this frame is still listed as Ended; overwriting
                // it keeps the id unique.
                if (Touch* old = mouseTouch(s))
                    *old = t;
                else
                    s.touches.insert(s.touches.begin(), t);
            }
        }
    } else if (s.mouseHeld.erase(b)) {
        s.mouseUp.insert(b);
        // The touch stays listed as Ended for the rest of the frame, and the next beginFrame
        // removes it.
        if (b == 0 && !s.touchScreen)
            if (Touch* t = mouseTouch(s)) t->phase = TouchPhase::Ended;
    }
}

std::vector<std::string> Input::keysDown() {
    return {st().down.begin(), st().down.end()};
}

void Input::beginCapture() {
    st().capturing = true;
    st().captureEnds = false;
}
void Input::endCapture() {
    st().captureEnds = st().capturing;
}
bool Input::capturing() {
    return st().capturing;
}

void Input::setTouchScreenPresent(bool present) {
    st().touchScreen = present;
}
bool Input::mouseActsAsTouch() {
    return !st().touchScreen;
}
void Input::setTouches(std::vector<Touch> touches) {
    st().touches = std::move(touches);
}
void Input::setAcceleration(glm::vec3 a) {
    st().acceleration = a;
}
void Input::setOrientation(ScreenOrientation o) {
    st().orientation = o;
}

void Input::setAxisSource(const std::string& axis, const std::string& source, float value) {
    auto& s = st();
    // Must be read before the value changes, or the press below could not be detected.
    const bool wasHeld = getButton(axis);
    if (value == 0.0f)
        s.sources[axis].erase(source);
    else
        s.sources[axis][source] = std::clamp(value, -1.0f, 1.0f);
    s.buttonWasHeld.try_emplace(axis, false);
    // Remembers the press for the whole frame. A source set to 1 and back to 0 between two
    // beginFrame calls still gives getButtonDown true, though getButton is already false.
    if (!wasHeld && getButton(axis)) s.buttonDownThisFrame[axis] = true;
}

void Input::clearAxisSources(const std::string& source) {
    for (auto& [axis, srcs] : st().sources)
        srcs.erase(source);
}

// Mouse position, orientation, the touch screen flag and the action bindings survive a reset.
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
    s.acceleration = {0, 0, 0};
    s.sources.clear();
    s.buttonWasHeld.clear();
    s.buttonDownThisFrame.clear();
    s.capturing = s.captureEnds = false;
    input_detail::actionsReset();
}

} // namespace engine
