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

// What the player drives with: keys and mouse, a game controller, or fingers on a touch screen.
enum class InputDevice { KeyboardMouse, Controller, Touch };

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
    // Keys that feed an axis: negative and positive keys; several bindings may exist.
    static void bindAxis(const std::string& axis, const std::string& negativeKey,
                         const std::string& positiveKey);
    static void clearBindings();
    static void resetBindingsToDefault();
    static void reset(); // everything released (tests, scene tools)

    // Without a touch screen the left mouse button acts as finger 0 in touches().
    static void setTouchScreenPresent(bool present);
    static bool mouseActsAsTouch();

    // The device the player used last: a key or mouse button pressed, a controller button or
    // stick moved, or a finger put on a touch screen (the mouse standing in for a finger does
    // not count). A touch screen, once present, is in use until something else is pressed.
    static InputDevice deviceInUse();

    // Game controller sticks and buttons that feed an axis (SDL game controller names:
    // "leftx", "lefty", "a", "dpleft", ...). The SDL event layer reads these.
    struct GamepadAxisBinding {
        std::string axis;
        std::string stick;   // empty: none
        bool invert = false; // SDL's y axes point down
        std::string negativeButton, positiveButton;
    };
    static const std::vector<GamepadAxisBinding>& gamepadBindings();
    static void bindGamepadAxis(GamepadAxisBinding binding);
    static float deadZone();
    // Applies a bindings table (JSON, see docs/controls.md). Axes named in it replace the
    // bindings they had; others keep theirs, so a user file can override just one axis.
    // False with a one-line reason (nothing changed) when the table is malformed.
    static bool loadBindings(const std::string& json, const std::string& origin, std::string& error);
    static void replaceAxisKeys(const std::string& axis,
                                const std::vector<std::pair<std::string, std::string>>& keys);
    static void setGamepadBindings(std::vector<GamepadAxisBinding> bindings, float deadZone);
};

// Reads a bindings file into Input (a user config file keeps them under "input"); false
// when the file is absent or malformed (a warning says why) and the bindings stay as they were.
bool loadBindingsFile(const std::string& path, bool userFile);

} // namespace engine
