#pragma once
// An obstacle that turns see-through while the bike is inside its volume.
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/physics/collider.h"
#include "game/level/level_run.h"
#include <cstdint>
#include <vector>

class trans : public engine::Cloneable<trans> {
public:
    using Rgba8 = LevelRun::Rgba8;
    static inline Rgba8& transColor = run::level.transColor;

    void onTriggerEnter(engine::Collider& other) override;
    void onTriggerExit(engine::Collider& other) override;
    void seeThrough();
    void opaque();
};
