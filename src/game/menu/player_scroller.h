#pragma once
// The garage: one bike of the roster at a time on its stand, next and back through the
// roster, ownership of the two locked bikes, the unlock panel's price, a delayed refresh of
// the garage buttons, and the view that circles the stand.
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "game/menu/menu_run.h"
#include "game/menu/unlock_car.h"

class PlayerScroller : public engine::Cloneable<PlayerScroller> {
public:
    static inline engine::Ref<PlayerScroller>& Instance = run::menu.playerScroller;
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
