#pragma once
// Loads a scene in the background behind a progress bar and a percentage.
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "game/ui/panel_anim.h"
#include <string>

class LoadingScene : public engine::Cloneable<LoadingScene> {
public:
    int whichScene = 0;
    engine::Ref<engine::Slider> loadingSlider;
    engine::Ref<engine::Text> progressText;

    static constexpr float kStartWait = 3.0f;
    // The engine reports a finished background load as 0.9.
    static constexpr float kLoadedProgress = 0.9f;

    // "06%" for a progress of 0.05; 0.9 and above read "100%".
    static std::string percentOf(float progress);
    static float barOf(float progress);

    void onEnable() override;

private:
    engine::Routine LoadAsynchronously(int sceneIndex);
};
