#pragma once
// The main menu scene (build index 1): the 3D garage with the shown bike on its stand and
// the camera rig that moves between the main view, the garage and the level selection,
// and the canvas with every menu panel wired to the menu's components.
#include "engine/core/engine.h"

class AnimationController;

constexpr int kMenuSceneIndex = 1;

namespace menuscene {

struct Backdrop {
    engine::GameObject* stand = nullptr;  // where the garage shows the bike
    engine::GameObject* pivot = nullptr;  // circles the stand
    AnimationController* moves = nullptr; // the four camera moves
};
// The garage room, its props, the stand, the light and the camera rig.
Backdrop buildBackdrop();
// The garage room around the stand.
void buildRoom();
// Display copies are frozen on the stand: no physics, no engine sound.
void holdOnStand(engine::GameObject& bike);
// The canvas: upper bar and every panel, wired to the menu's components.
void buildCanvas(const Backdrop& backdrop);

} // namespace menuscene
