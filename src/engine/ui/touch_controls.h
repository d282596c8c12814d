#pragma once
// On-screen controls for phones: a button that holds an axis (and optionally a key) while a
// finger is on it, and a stick that turns a finger's offset from its centre into two axes.
// They feed Input through their own axis source, so the bike reads them like the keyboard.
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"

#include <cstdint>
#include <string>

namespace engine {

class TouchButton : public Cloneable<TouchButton, Selectable> {
public:
    TouchButton() { navigable = false; }
    std::string axis = "Fire1";
    float value = 1.0f;
    std::string key; // also held while pressed, when set

    bool isHeld() const { return pressCount > 0; }
    void onUpdate() override;
    void onDisable() override;

private:
    bool feeding_ = false;
    std::string source() const { return "touch:" + std::to_string(reinterpret_cast<std::uintptr_t>(this)); }
};

// On the object that holds the on-screen controls: shows them while the player uses a touch
// screen and hides them (no drawing, no taps) while keys or a controller drive, so they do not
// cover the track on a desktop. The settings key "touchControls" ("auto", "on", "off")
// overrides that.
class TouchControlsShown : public Cloneable<TouchControlsShown> {
public:
    static bool wanted(); // what the setting and the device in use ask for now
    bool shown() const { return shown_; }
    void onEnable() override { apply(); }
    void onUpdate() override { apply(); }

private:
    bool shown_ = true;
    bool applied_ = false;
    void apply();
};

// A label that names controls: one text for each device, switched when the device changes.
class ControlsText : public Cloneable<ControlsText> {
public:
    std::string keyboard, controller, touch;
    void onEnable() override { apply(); }
    void onUpdate() override { apply(); }

private:
    void apply();
};

class TouchStick : public Cloneable<TouchStick, Selectable> {
public:
    TouchStick() { navigable = false; }
    std::string horizontalAxis = "Horizontal";
    std::string verticalAxis = "Vertical";
    float deadZone = 0.15f;
    Ref<RectTransform> knob; // follows the finger, within the stick's radius

    glm::vec2 value() const { return value_; }
    void pointerDown(int id, glm::vec2 pos, const UiNode& node) override;
    void pointerDrag(int id, glm::vec2 pos, const UiNode& node) override;
    void pointerUp(int id, glm::vec2 pos, const UiNode& node) override;
    void onDisable() override;

private:
    int owner_ = -100; // the finger that drives it
    glm::vec2 value_{0.0f};
    void setValue(glm::vec2 v, float scale);
    std::string source() const { return "touch:" + std::to_string(reinterpret_cast<std::uintptr_t>(this)); }
};

} // namespace engine
