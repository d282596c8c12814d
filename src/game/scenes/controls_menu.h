#pragma once
// The controls screen: every action with its keys and controller inputs. Pressing a slot
// waits for the next key (or controller button or stick push) and binds it there at once;
// a key another action had moves over with a warning; Escape cancels, Delete clears the
// slot. Changes are kept in the settings file; "Reset" brings the shipped controls back.
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

#include <cstdint>
#include <string>
#include <vector>

class ControlsMenu : public engine::Cloneable<ControlsMenu> {
public:
    struct Slot {
        std::string action;
        bool controller = false; // a controller input, else a key
        int index = 0;           // which of the action's keys (or inputs)
        engine::Ref<engine::Text> text;
        engine::Ref<engine::Image> background;
    };
    std::vector<Slot> slots;
    engine::Ref<engine::Text> notice;      // prompts and clash warnings
    engine::Ref<engine::Text> controllers; // the connected controllers by name
    glm::vec4 noticeColour{0.78f, 0.82f, 0.92f, 1.0f};
    glm::vec4 warningColour{0.96f, 0.52f, 0.14f, 1.0f};
    glm::vec4 slotColour{0.32f, 0.36f, 0.46f, 1.0f};
    glm::vec4 listeningColour{0.96f, 0.52f, 0.14f, 1.0f};

    // Keys that keep their own job and cannot be bound.
    static constexpr const char* kReservedKeys[] = {"Escape", "F11", "F3"};

    void Listen(int slot);
    void ResetToDefaults();
    bool listening() const { return listening_ >= 0; }

    // "UpArrow" -> "Up"; "lefty-" -> "Left stick up".
    static std::string keyLabel(const std::string& key);
    static std::string controlLabel(const std::string& control);

    void onEnable() override;
    void onDisable() override;
    void onUpdate() override;

private:
    int listening_ = -1;
    std::uint64_t listenFrame_ = 0;
    std::string shownControllers_;
    void bind(const std::string& input);
    void clearSlot();
    void stopListening();
    void say(const std::string& text, bool warning);
    void refresh();
    void save();
    void showControllers();
};
