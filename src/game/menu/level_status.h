/*
 * Holds one level button's parts, its number and its two tints. The locked state is worked out
 * only on enabling, so progress made while the button is showing appears the next time it is
 * enabled.
 */
#pragma once
// One level button of the level panel: open or locked from "LevelPassed" + mode.
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "game/menu/lock_artwork.h"
#include "game/ui/panel_anim.h"
#include <vector>

class LevelStatus : public engine::Cloneable<LevelStatus> {
public:
    engine::Ref<engine::Button> levelButton;
    engine::Ref<engine::GameObject> lockIcon, circle;
    engine::Ref<engine::GameObject> BG, lightsIcons, borderIcons, upperBorder;
    engine::Ref<engine::Text> levelName;
    int levelNumber = 1;
    glm::vec4 activeColor = rgba8(166, 33, 17, 255);
    glm::vec4 inActiveColor = rgba8(125, 125, 125, 125);
    // Overwritten with the stored mode on each enabling, so a value set beforehand does not last.
    int modeNumber = 0;

    void onEnable() override;
};
