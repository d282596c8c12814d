#pragma once
// The classic screens and their rides (their build indices are in game/scenes/build_list.h).
#include "engine/core/engine.h"
#include "engine/ui/button.h"
#include "game/scenes/build_list.h"

// The main menu's way into the classic screens: a "Classic" button that loads the classic
// menu. The main menu's builder places it in one of its panels.
engine::Button& classicEntryButton(engine::Transform& parent, glm::vec2 anchor, glm::vec2 pos);
