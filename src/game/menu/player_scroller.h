#pragma once
// The garage: one bike of the roster at a time on its stand, next and back through the
// roster, ownership of the two locked bikes, the unlock panel's price, a delayed refresh of
// the garage buttons, and the view that circles the stand.
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"

class PlayerScroller : public engine::Cloneable<PlayerScroller> {
public:
    static inline engine::Ref<PlayerScroller> Instance;
    int CarCounter = 0;
    engine::Ref<engine::GameObject> _instance;

    static constexpr int kBikePrice = 10000;

    void ChangePlayerCar_Next();
    void ChangePlayerCar_Back();
    void WhichCarisActive();
    void PurchaseCar();
    void UnlockCar();
    void Player_Deactivator();

    void onCreate() override;
    void onStart() override;

private:
    void showPosition();
    void spawn(int position);
    void showButtons(bool owned);
};

// The bike-unlock panel's price labels.
class UnlockCar : public engine::Cloneable<UnlockCar> {
public:
    engine::Ref<engine::GameObject> bike2Price, bike3Price;
    void onEnable() override;
};

// On the garage panel: refreshes the garage buttons a second after the panel opens.
class GarageChecker : public engine::Cloneable<GarageChecker> {
public:
    static constexpr float kDelay = 1.0f;
    void onEnable() override;
    void Check();
};

// Circles its own object around the shown bike, half a degree every frame.
class Garage : public engine::Cloneable<Garage> {
public:
    engine::Ref<engine::Transform> playerCar;
    // The turntable turns by time: half a degree per frame at 60 frames per second.
    static constexpr float kDegreesPerSecond = 30.0f;
    void onStart() override;
    void onUpdate() override;
};
