#pragma once
// The lock marks and tinted artwork that mode and level buttons share.
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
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
