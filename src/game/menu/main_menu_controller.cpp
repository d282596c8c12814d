/*
 * Drives the classic menu by switching panels and by sending both modes through one scene-loading
 * path. The balance and the second mode's purchase live in PrefStore: onStart() reads them to set
 * up the display, and Yes1() changes them. The music position travels through PLaybackTime, which
 * onStart() seeks to and loadSelection() updates on the way out.
 */
#include "game/menu/main_menu_controller.h"

#include "engine/audio/audio_system.h"
#include "engine/core/engine.h"
#include "engine/core/format.h"
#include "game/menu/store_links.h"
#include "game/progress/save_keys.h"
#include "game/scenes/build_list.h"
#include "platform/os.h"
#include "platform/pref_store.h"

using namespace engine;
using platform::PrefStore;

namespace {

void setActive(const Ref<GameObject>& go, bool on) {
    if (go) go->setActive(on);
}

// Does nothing while there is no current audio system.
void setMasterVolume(float v) {
    if (auto* audio = AudioSystem::current()) audio->setVolume(v);
}

} // namespace

std::string MainMenuController::scoreText(int score) {
    return "$ : " + formatInt(score);
}

void MainMenuController::onStart() {
    Time::setTimeScale(1.0f);
    if (BGMusic) BGMusic->setTime(PLaybackTime);
    // Load() takes the loading panel away after this delay. Nothing here switches the panel on, so
    // it covers the start only if it is already active.
    invoke(&MainMenuController::Load, kLoadCoverSeconds);
    showScore();
    // Only a stored 1, the value Yes1() writes, removes the lock; otherwise the lock object is
    // left as it was.
    if (PrefStore::getInt(SaveKeys::ModeLock2) == 1) setActive(ModeLock2, false);
}

void MainMenuController::showScore() {
    if (Score) Score->setText(scoreText(PrefStore::getInt(SaveKeys::Score)));
}

void MainMenuController::Play() {
    setActive(MainMenu, false);
    setActive(ModePanel, true);
}

// Reverses Play(), so the menu and the mode panel swap places.
void MainMenuController::BackMode() {
    setActive(MainMenu, true);
    setActive(ModePanel, false);
}

void MainMenuController::loadSelection(const char* scene) {
    setActive(LoadingPanel, true);
    SceneManager::loadScene(scene);
    // Stored so that the selection screen's onStart() can resume the tune at this point.
    if (BGMusic) PLaybackTime = float(BGMusic->time());
}

void MainMenuController::Mode1() {
    loadSelection(scenes::nameOf(scenes::kLevelSelection));
}

void MainMenuController::Mode2() {
    loadSelection(scenes::nameOf(scenes::kLevelSelection2));
}

void MainMenuController::Mode2Lock() {
    setActive(MQ2, true);
}

void MainMenuController::Yes1() {
    const int score = PrefStore::getInt(SaveKeys::Score);
    // A balance of 9999 returns before anything is written; 10000 is just enough and leaves 0.
    if (score < kSecondModePrice) return; // the question stays open
    PrefStore::setInt(SaveKeys::ModeLock2, 1);
    setActive(MQ2, false);
    setActive(ModeLock2, false);
    PrefStore::setInt(SaveKeys::Score, score - kSecondModePrice);
    showScore();
}

// Closes the question without touching the balance or the lock.
void MainMenuController::No() {
    setActive(MQ2, false);
}

void MainMenuController::RateUs() {
    platform::Os::openAddress(StoreLinks::game());
}

void MainMenuController::MoreGames() {
    platform::Os::openAddress(StoreLinks::developer());
}

void MainMenuController::AD1() {
    platform::Os::openAddress(StoreLinks::product1());
}

void MainMenuController::AD2() {
    platform::Os::openAddress(StoreLinks::product2());
}

void MainMenuController::Quit() {
    platform::Os::quit();
}

// Sound choices change the two indicator objects and the master volume but are not written to
// PrefStore.
void MainMenuController::TurnSoundOn() {
    setActive(SoundOff, false);
    setActive(SoundOn, true);
    setMasterVolume(1.0f);
}

void MainMenuController::TurnSoundOff() {
    setActive(SoundOff, true);
    setActive(SoundOn, false);
    setMasterVolume(0.0f);
}

void MainMenuController::Load() {
    setActive(LoadingPanel, false);
}
