#pragma once
// A mode button: shows its mode open or locked from "ModeLock" and, when open, stores the
// mode and opens the level panel.
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/menu/lock_artwork.h"
#include <glm/glm.hpp>
#include <string>

class ModeStatus : public engine::Cloneable<ModeStatus> {
public:
    std::string modeName;
    engine::Ref<engine::Button> modeButton;
    engine::Ref<engine::GameObject> lockIcon, circle;
    engine::Ref<engine::GameObject> BG, lightsIcons, borderIcons, upperBorder;
    engine::Ref<engine::Text> modeNameText;
    int modeNumber = 0;
    engine::Ref<engine::Button> unlockButton;
    glm::vec4 activeColor = rgba8(166, 33, 17, 255);
    glm::vec4 inActiveColor = rgba8(125, 125, 125, 125);

    void ModeSelect();
    void ModeUnlock(int value);
    void ModeUnlock2(const std::string& value);

    void onCreate() override;
    void onEnable() override;
};
