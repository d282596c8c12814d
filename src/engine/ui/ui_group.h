#pragma once
// A group of UI elements with a shared opacity and two switches, inherited by every child:
// `interactable` (controls accept input) and `blocksRaycasts` (graphics catch the pointer;
// when off, the pointer passes through to whatever lies below).
#include "engine/core/component.h"

namespace engine {

class UiGroup : public Cloneable<UiGroup> {
public:
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
};

} // namespace engine
