#pragma once
// The mode panel: each mode button shows its mode open or locked from "ModeLock" and, when
// open, stores the mode and opens the level panel; the mode-unlock panel sells a mode.
#include "engine/core/component.h"
#include "engine/core/ref.h"

#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include <glm/glm.hpp>
#include <string>

// 8-bit RGBA, the way the artwork's colours are written down.
inline glm::vec4 rgba8(int r, int g, int b, int a) {
    return glm::vec4(float(r), float(g), float(b), float(a)) / 255.0f;
}

// What a mode or level button shares: the lock marks and the tinted parts of the artwork.
struct LockArtwork {
    engine::Ref<engine::GameObject> lockIcon, circle;
    engine::Ref<engine::GameObject> BG, lightsIcons, borderIcons, upperBorder;
    // Locked: marks shown, all six tinted inactive. Open: marks hidden, BG active, the rest white.
    void apply(bool locked, glm::vec4 activeColor, glm::vec4 inActiveColor) const;
};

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

class UnlockMode : public engine::Cloneable<UnlockMode> {
public:
    engine::Ref<engine::GameObject> mode2Price;
    engine::Ref<engine::GameObject> mode3Price;
    engine::Ref<engine::Text> modeNameText;

    static constexpr int kModePrice = 50000;

    void PurchaseMode(int value);
    void onEnable() override;
};
