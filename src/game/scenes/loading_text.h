#pragma once
// Animates a "Loading" caption with dots, round and round.
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "game/ui/panel_anim.h"
#include <string>

class LoadingText : public engine::Cloneable<LoadingText> {
public:
    engine::Ref<engine::Text> loadingText;
    static constexpr float kStep = 0.25f;
    void onStart() override;

private:
    engine::Routine Animate();
};
