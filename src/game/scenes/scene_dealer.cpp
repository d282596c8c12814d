/*
 * A button click starts a routine that loads the target scene in the background, shows its
 * progress and holds activation back. At 0.9 it waits for sceneloaded, which ActuallyLoadScene
 * sets, then lets the scene activate.
 */
#include "game/scenes/scene_dealer.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"

#include <charconv>

using namespace engine;

std::string SceneDealer::defaultNumber(float value) {
    char buf[32];
    // The shortest form of a float fits easily in 32 characters, so the result code is not
    // checked.
    const auto r = std::to_chars(buf, buf + sizeof buf, value);
    return std::string(buf, r.ptr);
}

void SceneDealer::onStart() {
    if (!m_Button) return;
    const Ref<SceneDealer> self(this);
    listener_ = m_Button->onClick.addListener([self] {
        if (self) self->LoadButton();
    });
    // Kept apart from m_Button, so onDestroy removes the listener from the button it was added to
    // even if m_Button is reassigned.
    listenedTo_ = m_Button;
}

void SceneDealer::onDestroy() {
    if (listenedTo_ && listener_ >= 0) listenedTo_->onClick.removeListener(listener_);
}

void SceneDealer::ActuallyLoadScene() {
    sceneloaded = true;
}

void SceneDealer::LoadButton() {
    startRoutine(LoadScene());
}

Routine SceneDealer::LoadScene() {
    co_await wait::frame();
    const auto op = SceneManager::loadSceneAsync(kTargetScene);
    if (!op) co_return; // not in the build list; the engine has said so in the log
    // Cleared before the first wait, or the scene could switch without the confirmation.
    op->allowSceneActivation = false;
    Log::debug("Pro :" + defaultNumber(op->progress()));
    while (!op->isDone()) {
        const float progress = op->progress();
        if (m_Text) m_Text->setText("Loading progress: " + defaultNumber(progress * 100.0f) + "%");
        if (progress >= 0.9f) {
            if (m_Text) m_Text->setText("Press the space bar to continue");
            co_await wait::until([this] { return sceneloaded; });
            op->allowSceneActivation = true;
            co_await wait::frame();
        } else {
            co_await wait::frame();
        }
    }
}
