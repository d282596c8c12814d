#pragma once
// Keeps its object alive across scene changes.
#include "engine/anim/animator.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"

class DonotDestroy : public engine::Cloneable<DonotDestroy> {
public:
    void onStart() override;
};
