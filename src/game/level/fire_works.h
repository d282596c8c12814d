#pragma once
// Plays its own effects as soon as it starts, so one placed inactive in a celebration tree
// goes off when the tree is switched on.
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/render/particle_system.h"
#include <vector>

class FireWorks : public engine::Cloneable<FireWorks> {
public:
    std::vector<engine::Ref<engine::ParticleSystem>> fireWorks;

    void onStart() override;
};
