#pragma once
// The bike's own reactions: from a set level on, obstacles tagged "Fuck" turn red on
// contact; a finish volume stops the bike and switches itself off.
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/physics/collider.h"
#include <cstdint>
#include <vector>

class Player_Colliders : public engine::Cloneable<Player_Colliders> {
public:
    static constexpr int kRedFromLevel = 7;
    void onCollisionEnter(const engine::Collision& collision) override;
    void onTriggerEnter(engine::Collider& other) override;
};
