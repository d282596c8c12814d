/*
 * Waits kStartWait seconds, starts a background scene load and copies its progress to a bar and a
 * percentage each frame until it is done. Enabling the component starts the routine and asks for
 * the loading ads.
 */
#include "game/scenes/loading_scene.h"

#include "engine/core/engine.h"
#include "engine/core/format.h"
#include "engine/core/game_object.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "game/ads/ads_controller.h"
#include "game/ui/panel_anim.h"
#include <algorithm>
#include <cmath>

using namespace engine;

float LoadingScene::barOf(float progress) {
    // Rescales so that 0.9 fills the bar: 0.45 gives 0.5, and higher values are clamped to 1.
    return std::clamp(progress / kLoadedProgress, 0.0f, 1.0f);
}

std::string LoadingScene::percentOf(float progress) {
    return format00(double(barOf(progress)) * 100.0) + "%";
}

void LoadingScene::onEnable() {
    startRoutine(LoadAsynchronously(whichScene));
    if (AdsController::Instance) AdsController::Instance->ShowLoadingAds();
}

Routine LoadingScene::LoadAsynchronously(int sceneIndex) {
    co_await wait::seconds(kStartWait);
    auto operation = SceneManager::loadSceneAsync(sceneIndex);
    // With no operation there is nothing to poll, so the bar and the percentage stay untouched.
    if (!operation) co_return;
    while (!operation->isDone()) {
        const float p = operation->progress();
        if (loadingSlider) loadingSlider->setValue(barOf(p));
        if (progressText) progressText->setText(percentOf(p));
        co_await wait::frame();
    }
}
