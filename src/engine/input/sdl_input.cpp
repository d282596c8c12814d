/*
 * Turns SDL events into calls on Input, translating SDL's key codes, coordinates and device ids
 * into the game's own on the way. handleInputEvent() picks the route by event type; its helpers
 * share one SdlInputState that holds the open controllers, the sensors and the finger numbering.
 * All controllers are listed by name, but buttons and sticks come from the first one alone.
 * initInputDevices() opens what is already connected, and later controllers are opened and closed
 * by their device events.
 */
#include "engine/input/internal/sdl_input.h"

#include "engine/input/input.h"

#include <SDL2/SDL.h>
#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

namespace engine {
namespace {

struct SdlInputState {
    bool initialised = false;
    // Ordered by instance id, which SDL counts upwards and gives anew on each connection, so
    // begin() is the controller that has been connected longest.
    std::map<SDL_JoystickID, SDL_GameController*> controllers;
    std::vector<SDL_Sensor*> sensors;
    std::map<SDL_FingerID, int> fingerIds; // SDL's finger -> our small id
};

SdlInputState& sst() {
    // Built on the first call, so it doesn't depend on the order in which static objects are
    // initialised.
    static SdlInputState s;
    return s;
}

// Falls back to the current GL window when the id matches none, and to the window size when the
// drawable has none. Each side is at least 1, so callers never work with a zero size.
glm::vec2 drawableOf(Uint32 windowId) {
    SDL_Window* w = SDL_GetWindowFromID(windowId);
    if (!w) w = SDL_GL_GetCurrentWindow();
    int dw = 0, dh = 0;
    if (w) SDL_GL_GetDrawableSize(w, &dw, &dh);
    if ((dw <= 0 || dh <= 0) && w) SDL_GetWindowSize(w, &dw, &dh);
    return {float(std::max(dw, 1)), float(std::max(dh, 1))};
}

// Window coordinates (top-left origin, points) to drawable pixels with a bottom-left origin.
glm::vec2 toPixels(Uint32 windowId, int x, int y) {
    SDL_Window* w = SDL_GetWindowFromID(windowId);
    int ww = 0, wh = 0;
    if (w) SDL_GetWindowSize(w, &ww, &wh);
    const glm::vec2 d = drawableOf(windowId);
    // Points and pixels differ on high-density screens. With a 400x300 window and an 800x600
    // drawable the scale is 2, so (100, 50) becomes (200, 500). An unknown window gets scale 1.
    const float sx = ww > 0 ? d.x / float(ww) : 1.0f, sy = wh > 0 ? d.y / float(wh) : 1.0f;
    return {float(x) * sx, d.y - float(y) * sy};
}

void publishControllers();

// `index` is SDL's device index, which shifts as devices come and go, so the map is keyed by the
// instance id instead. Joysticks without a game controller mapping are skipped.
void openController(int index) {
    if (!SDL_IsGameController(index)) return;
    SDL_GameController* c = SDL_GameControllerOpen(index);
    if (!c) return;
    sst().controllers[SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c))] = c;
    publishControllers();
}

SDL_GameController* firstController() {
    auto& cs = sst().controllers;
    return cs.empty() ? nullptr : cs.begin()->second;
}

// The first controller's sticks and triggers into Input; the actions read them from there.
void updateSticks() {
    SDL_GameController* c = firstController();
    for (int ax = 0; ax < SDL_CONTROLLER_AXIS_MAX; ++ax) {
        const char* name = SDL_GameControllerGetStringForAxis(SDL_GameControllerAxis(ax));
        if (!name) continue;
        // Sticks run from -32768 to 32767, so full right gives 1 and full left about -1.00003;
        // triggers start at 0. With no controller each axis is set to 0, so a stick held while
        // unplugging doesn't stay pushed.
        const float raw =
            c ? float(SDL_GameControllerGetAxis(c, SDL_GameControllerAxis(ax))) / 32767.0f : 0.0f;
        Input::setStick(name, raw);
    }
}

// Every connected controller by its name in SDL's controller database, first one first.
void publishControllers() {
    std::vector<std::string> names;
    for (const auto& [id, c] : sst().controllers) {
        const char* n = SDL_GameControllerName(c);
        names.push_back(n && *n ? n : "Game controller");
    }
    Input::setControllerNames(std::move(names));
}

int smallFingerId(SDL_FingerID f) {
    auto& ids = sst().fingerIds;
    if (auto it = ids.find(f); it != ids.end()) return it->second;
    // The lowest id not in use, as phones number fingers.
    int id = 0;
    // The break skips the ++id, so id stays at the free number. With 0 and 2 in use, 0 is taken, 1
    // is free and 1 is returned.
    for (bool used = true; used; ++id) {
        used = false;
        for (const auto& [k, v] : ids)
            used = used || v == id;
        if (!used) break;
    }
    ids[f] = id;
    return id;
}

void fingerEvent(const SDL_TouchFingerEvent& e, Uint32 type) {
    Input::setTouchScreenPresent(true);
    const glm::vec2 d = drawableOf(e.windowID);
    // SDL gives finger positions as fractions of the window from the top left. On a 1000x2000
    // drawable (0.25, 0.1) becomes (250, 1800), counted from the bottom left.
    const glm::vec2 pos{e.x * d.x, (1.0f - e.y) * d.y};
    const int id = smallFingerId(e.fingerId);
    std::vector<Touch> list = Input::touches();
    auto it = std::find_if(list.begin(), list.end(), [id](const Touch& t) { return t.fingerId == id; });
    if (type == SDL_FINGERDOWN) {
        Touch t;
        t.fingerId = id;
        t.position = pos;
        t.phase = TouchPhase::Began;
        // A lifted finger frees its id at once while its Ended touch may still be listed. A new
        // finger that gets the same id takes over that entry, so no id appears twice.
        if (it != list.end())
            *it = t;
        else
            list.push_back(t);
    } else if (it != list.end()) {
        // Adds up, as several motions can arrive before the touches are read: 3 and then 4 pixels
        // give 7.
        it->deltaPosition += pos - it->position;
        it->position = pos;
        if (type == SDL_FINGERUP) {
            it->phase = TouchPhase::Ended;
            sst().fingerIds.erase(e.fingerId);
        } else if (it->phase != TouchPhase::Began) {
            it->phase = TouchPhase::Moved;
        }
    }
    Input::setTouches(std::move(list));
}

} // namespace

std::string inputKeyName(SDL_Keycode k) {
    // SDL's codes for letters, digits and F1 to F12 each run without gaps, so the offset gives the
    // name: SDLK_c is 2 past SDLK_a and becomes "C".
    if (k >= SDLK_a && k <= SDLK_z) return std::string(1, char('A' + (k - SDLK_a)));
    if (k >= SDLK_0 && k <= SDLK_9) return std::string(1, char('0' + (k - SDLK_0)));
    if (k >= SDLK_F1 && k <= SDLK_F12) return "F" + std::to_string(1 + (k - SDLK_F1));
    switch (k) {
    case SDLK_SPACE:
        return "Space";
    case SDLK_RETURN:
        return "Return";
    case SDLK_KP_ENTER:
        return "KeypadEnter";
    case SDLK_ESCAPE:
        return "Escape";
    case SDLK_AC_BACK:
        return "Escape"; // a phone's back key
    case SDLK_TAB:
        return "Tab";
    case SDLK_BACKSPACE:
        return "Backspace";
    case SDLK_DELETE:
        return "Delete";
    case SDLK_LEFT:
        return "LeftArrow";
    case SDLK_RIGHT:
        return "RightArrow";
    case SDLK_UP:
        return "UpArrow";
    case SDLK_DOWN:
        return "DownArrow";
    case SDLK_LSHIFT:
        return "LeftShift";
    case SDLK_RSHIFT:
        return "RightShift";
    case SDLK_LCTRL:
        return "LeftControl";
    case SDLK_RCTRL:
        return "RightControl";
    case SDLK_LALT:
        return "LeftAlt";
    case SDLK_RALT:
        return "RightAlt";
    default:
        return "";
    }
}

void initInputDevices() {
    auto& s = sst();
    if (s.initialised) return;
    s.initialised = true;
    if (!SDL_WasInit(SDL_INIT_GAMECONTROLLER)) SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);
    if (!SDL_WasInit(SDL_INIT_SENSOR)) SDL_InitSubSystem(SDL_INIT_SENSOR);
    // If a subsystem failed to start, the count is not positive and the loop does nothing.
    for (int i = 0; i < SDL_NumJoysticks(); ++i)
        openController(i);
    for (int i = 0; i < SDL_NumSensors(); ++i)
        if (SDL_SensorGetDeviceType(i) == SDL_SENSOR_ACCEL)
            if (SDL_Sensor* sensor = SDL_SensorOpen(i)) s.sensors.push_back(sensor);
    if (SDL_GetNumTouchDevices() > 0) Input::setTouchScreenPresent(true);
}

void handleInputEvent(const SDL_Event& e) {
    switch (e.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        // SDL repeats the key-down event while a key is held; only the first press counts.
        if (e.key.repeat) break;
        if (auto name = inputKeyName(e.key.keysym.sym); !name.empty())
            Input::setKey(name, e.type == SDL_KEYDOWN);
        break;
    case SDL_MOUSEMOTION:
        if (e.motion.which == SDL_TOUCH_MOUSEID) break; // fingers arrive as touches
        Input::setMousePosition(toPixels(e.motion.windowID, e.motion.x, e.motion.y));
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        if (e.button.which == SDL_TOUCH_MOUSEID) break;
        // The middle button and any extra ones share number 2.
        const int b = e.button.button == SDL_BUTTON_LEFT ? 0 : e.button.button == SDL_BUTTON_RIGHT ? 1 : 2;
        Input::setMousePosition(toPixels(e.button.windowID, e.button.x, e.button.y));
        Input::setMouseButton(b, e.type == SDL_MOUSEBUTTONDOWN);
        break;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP:
        fingerEvent(e.tfinger, e.type);
        break;
    case SDL_CONTROLLERDEVICEADDED:
        // `which` is a device index here but an instance id on removal. SDL also announces
        // controllers that initInputDevices() has opened already; opening one again would raise
        // its reference count, and the single close on removal would not release it.
        if (!sst().controllers.count(SDL_JoystickGetDeviceInstanceID(e.cdevice.which)))
            openController(e.cdevice.which);
        break;
    case SDL_CONTROLLERDEVICEREMOVED: {
        auto& cs = sst().controllers;
        if (auto it = cs.find(e.cdevice.which); it != cs.end()) {
            // Must be asked before erase(), which invalidates the iterator.
            const bool wasFirst = it == cs.begin();
            SDL_GameControllerClose(it->second);
            cs.erase(it);
            // Buttons held on a controller that went away are released.
            if (wasFirst)
                for (int b = 0; b < SDL_CONTROLLER_BUTTON_MAX; ++b)
                    Input::setJoystickButton(b, false);
        }
        publishControllers();
        // The next controller may be the first one now, so its sticks take over; with none left,
        // the axes go to 0.
        updateSticks();
        break;
    }
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
        if (firstController() &&
            e.cbutton.which == SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(firstController())))
            Input::setJoystickButton(e.cbutton.button, e.type == SDL_CONTROLLERBUTTONDOWN);
        break;
    case SDL_CONTROLLERAXISMOTION:
        // Reads all axes of the first controller again, whichever controller or axis the event is
        // about.
        updateSticks();
        break;
    case SDL_SENSORUPDATE:
        // SDL reports m/s^2; the game reads acceleration in g like a phone's accelerometer.
        Input::setAcceleration(glm::vec3(e.sensor.data[0], e.sensor.data[1], e.sensor.data[2]) /
                               float(SDL_STANDARD_GRAVITY));
        break;
    case SDL_WINDOWEVENT:
        // data1 is the new width and data2 the height; a square window counts as landscape.
        if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
            Input::setOrientation(e.window.data2 > e.window.data1 ? ScreenOrientation::Portrait
                                                                  : ScreenOrientation::LandscapeLeft);
        break;
    default:
        break;
    }
}

} // namespace engine
