/*
 * Fills in the three hooks that LevelSelectionScreen leaves open; stepping, buying and loading
 * stay in that base, which asks for a key or scene name when needed.
 */
#pragma once
// The second classic selection screen ("LevelSelection2" -> "scene3").
#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/ui/text.h"
#include "game/menu/level_selection_screen.h"
#include <vector>

class LevelSelection : public engine::Cloneable<LevelSelection, LevelSelectionScreen> {
public:
    const char* unlockedKey() const override;
    const char* chosenLevelKey() const override;
    const char* playScene() const override;
};
