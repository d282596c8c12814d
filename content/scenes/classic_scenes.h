#pragma once
// Build indices of the classic screens and their rides, after the first scene (0), the main
// menu (1) and the level scene (2). "scene2" sits at 5 (content/scenes/free_ride.h).
#include "engine/core/engine.h"
#include "engine/ui/button.h"

constexpr int kLevelSelectionIndex = 3;
constexpr int kLevelSelection2Index = 4;
constexpr int kScene3Index = 6;
constexpr int kClassicMenuIndex = 7;
constexpr int kGameSceneIndex = 8;

// The main menu's way into the classic screens: a "Classic" button that loads the classic
// menu. The main menu's builder places it in one of its panels.
engine::Button& classicEntryButton(engine::Transform& parent, glm::vec2 anchor, glm::vec2 pos);
