#pragma once
// Content glue of a level root: what the level's buttons and start-up bindings would call.
// At level start, and again for every bike that a checkpoint brings back, it binds the
// player's checkpoint gates (LevelOn) and hands the player's bike to the opponent's finish;
// it clears the parking bar once when the level starts.
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"

namespace props {

class LevelBindings : public engine::Cloneable<LevelBindings> {
public:
    void onStart() override;
    void onUpdate() override;

private:
    engine::Ref<engine::GameObject> bound_; // the player bike bound last
    int gate_ = 0;                          // the gate index carried over to a fresh bike
    float passed_ = 0.0f;
};

// Drives an opponent bike: full throttle while it may ride, levelling itself in the air.
// Its controller has forMobile set, so the player's axes never reach it.
class OpponentRider : public engine::Cloneable<OpponentRider> {
public:
    void onLateUpdate() override;

private:
    bool cameraKept_ = false;
};

// Shows a panel with its pop-in when its object is switched on (the opponent's fail panel).
class PanelOnEnable : public engine::Cloneable<PanelOnEnable> {
public:
    void onEnable() override;
};

// Switches the parking detector on when the bike rolls into the bay.
class ParkingEntry : public engine::Cloneable<ParkingEntry> {
public:
    engine::Ref<engine::GameObject> detector;
    void onTriggerEnter(engine::Collider& other) override;
};

} // namespace props
