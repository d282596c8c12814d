/*
 * Runs the loading screens, of which only LoadingScene loads anything: its routine waits, starts
 * the load and copies the progress to bar and text each frame. LoadingPanel and
 * Loading_Bar_Animation fill their bars by time alone, while startFilling is set; enabling them
 * clears it, empties the bar and schedules ChangeBool after kIdle. The two text classes cycle
 * through captions with a growing row of dots.
 */
#include "game/scenes/loading.h"

#include "engine/core/engine.h"
#include "engine/core/format.h"
#include "engine/core/game_object.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "game/ads/ads_controller.h"
#include "game/menu/ui_manager.h"
#include "platform/panel_anim/panel_anim.h"

#include <algorithm>
#include <cmath>

using namespace engine;

float LoadingScene::barOf(float progress) {
    // Progress is measured against kLoadedProgress, so half of that gives 0.5 and reaching it a
    // full bar; anything beyond stays at 1.
    return std::clamp(progress / kLoadedProgress, 0.0f, 1.0f);
}

std::string LoadingScene::percentOf(float progress) {
    return format00(double(barOf(progress)) * 100.0) + "%";
}

void LoadingScene::onEnable() {
    // The load itself begins only after kStartWait, so the ads below are asked for before it.
    startRoutine(LoadAsynchronously(whichScene));
    if (AdsController::Instance) AdsController::Instance->ShowLoadingAds();
}

Routine LoadingScene::LoadAsynchronously(int sceneIndex) {
    co_await wait::seconds(kStartWait);
    auto operation = SceneManager::loadSceneAsync(sceneIndex);
    // When no load could be started the routine ends here, and bar and text stay as they are.
    if (!operation) co_return;
    while (!operation->isDone()) {
        const float p = operation->progress();
        if (loadingSlider) loadingSlider->setValue(barOf(p));
        if (progressText) progressText->setText(percentOf(p));
        co_await wait::frame();
    }
}

void LoadingPanel::onEnable() {
    // The target panel goes out now and comes back in onUpdate once the bar is full.
    if (UIManager* ui = UIManager::Instance.get()) ui->PanelAnimOut(targetPanel);
    startFilling = false;
    invoke(&LoadingPanel::ChangeBool, kIdle);
    if (_bar) _bar->setValue(0.0f);
}

void LoadingPanel::onUpdate() {
    if (!startFilling || !_bar) return;
    // The step that fills the bar returns as well, so the panels change places one frame later,
    // after the full bar was set.
    if (_bar->value() < 1.0f) {
        _bar->setValue(_bar->value() + Fill_Speed * Time::deltaTime());
        return;
    }
    // Cleared before the swap, so the panels change places once for each filling.
    startFilling = false;
    if (UIManager* ui = UIManager::Instance.get()) {
        ui->PanelAnimOut(gameObject().getComponent<PanelAnim>());
        ui->PanelAnimIn(targetPanel);
    }
}

void Loading_Bar_Animation::onEnable() {
    startFilling = false;
    invoke(&Loading_Bar_Animation::ChangeBool, kIdle);
    if (_bar) _bar->setValue(0.0f);
}

void Loading_Bar_Animation::onUpdate() {
    if (!startFilling || !_bar) return;
    // Fills like LoadingPanel, but a full bar only stops the filling and no panel moves.
    if (_bar->value() < 1.0f)
        _bar->setValue(_bar->value() + Fill_Speed * Time::deltaTime());
    else
        startFilling = false;
}

void LoadingText::onStart() {
    loadingText = gameObject().getComponent<Text>();
    startRoutine(Animate());
}

Routine LoadingText::Animate() {
    static const char* const kCaptions[] = {"Loading", "Loading.", "Loading..", "Loading..."};
    // Loops inside one routine for as long as it runs; without a Text on the object it only waits.
    for (;;) {
        for (const char* caption : kCaptions) {
            if (loadingText) loadingText->setText(caption);
            co_await wait::seconds(kStep);
        }
    }
}

void TextAnimator::onStart() {
    // Unlike LoadingText, this does not look for a Text on its own object but uses loadingText as
    // it is set.
    startRoutine(AnimateText());
}

Routine TextAnimator::AnimateText() {
    static const char* const kCaptions[] = {"Loading", "Loading.", "Loading..", "Loading...", "Loading...."};
    for (const char* caption : kCaptions) {
        if (loadingText) loadingText->setText(caption);
        co_await wait::seconds(kStep);
    }
    // A fresh copy of itself, so the captions repeat.
    startRoutine(AnimateText());
}
