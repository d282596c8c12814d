/*
 * Declares the panel component, which picks a price label when enabled and charges for a mode on
 * request.
 */
#pragma once
// The mode-unlock panel: sells a mode.
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include <glm/glm.hpp>
#include <string>

class UnlockMode : public engine::Cloneable<UnlockMode> {
public:
    engine::Ref<engine::GameObject> mode2Price;
    engine::Ref<engine::GameObject> mode3Price;
    engine::Ref<engine::Text> modeNameText;

    // One price for each mode: PurchaseMode charges it whatever value it is given.
    static constexpr int kModePrice = 50000;

    void PurchaseMode(int value);
    void onEnable() override;
};
