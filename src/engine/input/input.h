#pragma once
// Input as the game reads it: named virtual axes ("Horizontal", "Vertical", "Fire1"), keys by
// name with down/up/held for this frame, joystick buttons by number, touches with finger ids,
// device acceleration and screen orientation. Backends, scenario scripts, the autopilot and
// on-screen controls all feed the same state, so game code never knows who is driving.
#include <glm/glm.hpp>
#include <string>
#include <utility>
#include <vector>

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    glm::vec2 position{0.0f}; // pixels, origin bottom-left like the UI
    glm::vec2 deltaPosition{0.0f};
    TouchPhase phase = TouchPhase::Began;
};

enum class ScreenOrientation { Portrait, PortraitUpsideDown, LandscapeLeft, LandscapeRight };

class Input {
public:
    // Reading.
    static float getAxis(const std::string& name);    // same as raw: the game wants no smoothing
    static float getAxisRaw(const std::string& name); // -1..1
    static bool getButton(const std::string& name);   // a virtual axis held (e.g. "Fire1")
    static bool getButtonDown(const std::string& name);
    static bool
    getKey(const std::string& key); // key names: "A", "R", "Space", "Escape", "LeftArrow", "F11"...
    static bool getKeyDown(const std::string& key);
    static bool getKeyUp(const std::string& key);
    static bool getJoystickButton(int button); // first game controller, 0-based number
    static bool getJoystickButtonDown(int button);
    static glm::vec2 mousePosition();
    static bool getMouseButton(int button);
    static bool getMouseButtonDown(int button);
    static bool getMouseButtonUp(int button);
    static const std::vector<Touch>& touches();
    static int touchCount();
    static glm::vec3 acceleration();
    static ScreenOrientation orientation();

    // Feeding (backends, scripts, on-screen controls).
    static void beginFrame(); // called once per frame before events are read
    static void setKey(const std::string& key, bool down);
    static void setJoystickButton(int button, bool down);
    static void setMousePosition(glm::vec2 pixels);
    static void setMouseButton(int button, bool down);
    static void setTouches(std::vector<Touch> touches);
    static void setAcceleration(glm::vec3 a);
    static void setOrientation(ScreenOrientation o);
    // An axis value from a named source ("script", "autopilot", "touch", "gamepad"); the
    // strongest source wins. A value of 0 clears that source.
    static void setAxisSource(const std::string& axis, const std::string& source, float value);
    static void clearAxisSources(const std::string& source);
    // The bindings: actions back to their shipped keys and buttons.
    static void resetBindingsToDefault();
    static void reset(); // everything released (tests, scene tools)

    // Without a touch screen the left mouse button acts as finger 0 in touches().
    static void setTouchScreenPresent(bool present);
    static bool mouseActsAsTouch();

    // Actions: what the player does ("throttle", "jump", "restart", ...), each with its keys
    // and controller inputs. An action with an axis drives one end of it ("throttle" is
    // "Vertical" +1); the others are read with getAction/getActionDown. Controller inputs are
    // SDL game controller button names ("a", "dpup", "start", ...) or stick halves ("lefty-",
    // "leftx+", "righttrigger+").
    struct Action {
        std::string name;
        std::string label; // what the settings screen calls it
        std::string axis;  // empty: a button action
        int sign = 1;
        std::vector<std::string> keys;
        std::vector<std::string> buttons;
    };
    static const std::vector<Action>& actions();
    static const Action* action(const std::string& name);
    static bool setActionKeys(const std::string& name, std::vector<std::string> keys);
    static bool setActionButtons(const std::string& name, std::vector<std::string> buttons);
    static bool getAction(const std::string& name); // held
    static bool getActionDown(const std::string& name);
    // The shipped actions (the defaults that reset goes back to).
    static void setDefaultActions(std::vector<Action> actions, float deadZone);
    static const std::vector<Action>& defaultActions();

    // The first game controller's sticks and triggers, raw -1..1 ("leftx", "lefty", ...).
    static void setStick(const std::string& stick, float value);
    static float stick(const std::string& stick);
    // Connected game controllers by name, the one that is read first (the window backend
    // keeps this up to date as controllers come and go).
    static void setControllerNames(std::vector<std::string> names);
    static const std::vector<std::string>& controllerNames();
    static float deadZone();
    // How strongly a controller input is held now: 0 or 1 for a button, past the dead zone
    // rescaled to 0..1 for a stick half. 0 for names that are neither.
    static float controlValue(const std::string& control);
    // SDL's button numbering: "a" 0, "b" 1, "x" 2, ... "dpright" 14; -1 for other names.
    static int buttonIndex(const std::string& name);
    static const std::vector<std::string>& buttonNames();
    static bool isStickHalf(const std::string& control);
    // What went down this frame: key names, and controller buttons and stick halves (a
    // stick half goes down when it crosses half way).
    static std::vector<std::string> keysDown();
    static std::vector<std::string> controlsDown();

    // While a settings screen waits for the key to bind, menus and UI navigation leave keys
    // alone. endCapture() takes effect at the next frame, so the key that ended the wait does
    // nothing else in its own frame either.
    static void beginCapture();
    static void endCapture();
    static bool capturing();

    // Applies a bindings table (JSON, see docs/controls.md): a shipped table defines the
    // actions; a user table ({"actions": {"throttle": {"keys": [...], "buttons": [...]}}})
    // changes the keys and buttons of the actions it names. False with a one-line reason
    // (nothing changed) when the table is malformed.
    static bool loadBindings(const std::string& json, const std::string& origin, std::string& error);
    // The actions whose keys or buttons differ from the shipped ones, as a user table.
    static std::string userBindings();
};

// Reads the shipped bindings file into Input; false when it is absent or malformed (a warning
// says why) and the bindings stay as they were.
bool loadBindingsFile(const std::string& path);

} // namespace engine
