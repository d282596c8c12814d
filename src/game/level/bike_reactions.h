#pragma once
// Volumes and obstacles that react to the bikes: fuel pick-ups, the opponent's finish, the
// bike's own reactions to finish volumes and to obstacles tagged "Fuck", see-through
// obstacles and the plain finish line.
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/physics/collider.h"

#include <cstdint>
#include <vector>

class FuelCollect : public engine::Cloneable<FuelCollect> {
public:
    float speed = 500.0f; // degrees per second about its own up axis
    int ktnaFuel = 1;     // not read

    void onUpdate() override;
    void onTriggerEnter(engine::Collider& other) override;
};

class OppoWin : public engine::Cloneable<OppoWin> {
public:
    engine::Ref<engine::GameObject> LevelFail;
    std::vector<engine::Ref<engine::GameObject>> PlayerBikesBody;
    std::vector<engine::Ref<engine::GameObject>> CompTrigger;

    void onTriggerEnter(engine::Collider& other) override;
};

class Player_Colliders : public engine::Cloneable<Player_Colliders> {
public:
    static constexpr int kRedFromLevel = 7;
    void onCollisionEnter(const engine::Collision& collision) override;
    void onTriggerEnter(engine::Collider& other) override;
};

class trans : public engine::Cloneable<trans> {
public:
    struct Rgba8 {
        std::uint8_t r, g, b, a;
    };
    static inline Rgba8 transColor{255, 255, 255, 125};

    void onTriggerEnter(engine::Collider& other) override;
    void onTriggerExit(engine::Collider& other) override;
    void seeThrough();
    void opaque();
};

class FinishLine : public engine::Cloneable<FinishLine> {
public:
    void onTriggerEnter(engine::Collider& other) override;
};
