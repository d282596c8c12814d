#pragma once
// The finish celebration: switches on its celebration objects and plays every particle effect
// (three times as fast) and every sound in them.
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/render/particle_system.h"
#include "game/level/level_run.h"
#include <vector>

class CompletePerformer : public engine::Cloneable<CompletePerformer> {
public:
    std::vector<engine::Ref<engine::GameObject>> finishSystems;
    static inline engine::Ref<CompletePerformer>& actionPerformer =
        run::level.actionPerformer; // the one created last

    void onCreate() override { actionPerformer = this; }
    void ActivateFireWorks();
};
