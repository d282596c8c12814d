/*
 * Runs the main menu: picks the opening panel at start, then answers button calls by writing
 * choices to the preferences and starting panel routines. Panels are reached through the Ref
 * fields or, for the opening, bar and quit panels, by child name under mainUiCanvas. The panel
 * changes run as routines on this object, so several started in a row overlap instead of waiting
 * for each other. TimeReset publishes the shared Instance that the garage, mode and bike upgrade
 * code depends on.
 */
#include "game/menu/ui_manager.h"

#include "engine/audio/audio_listener.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/input/input.h"
#include "game/ads/rewarded_video_manager.h"
#include "game/consent/gdpr_compliance.h"
#include "game/menu/player_scroller.h"
#include "game/progress/bike_status.h"
#include "game/progress/currency_manager.h"
#include "game/progress/save_keys.h"
#include "game/ui/panel_anim.h"
#include "game/ui/panel_routines.h"
#include "platform/analytics.h"
#include "platform/os.h"
#include "platform/pref_store.h"

using namespace engine;
using platform::PrefStore;

void UIManager::onCreate() {
    TimeReset();
}

// The wallet's out-of-coins request lands on this menu's panel.
void UIManager::showOutOfCurrencyPanel() {
    if (outOfCurrency) PanelAnimIn(outOfCurrency);
}

void UIManager::onStart() {
    // A level may have left the audio paused.
    AudioListener::setPaused(false);
    RewardChecker();
}

// Besides restoring normal speed this sets Instance; code that looks the menu up before this has
// run finds no widgets to update.
void UIManager::TimeReset() {
    Time::setTimeScale(1.0f);
    Instance = this;
}

PanelAnim* UIManager::panelNamed(const std::string& name) const {
    if (!mainUiCanvas) return nullptr;
    Transform* child = mainUiCanvas->transform().find(name);
    return child ? child->gameObject().getComponent<PanelAnim>() : nullptr;
}

std::string UIManager::templateNameOf(const std::string& copyName) {
    // Cuts by length without checking the suffix: "Moto2(Clone)" gives "Moto2", while a bare
    // "Moto2" is shorter than the suffix and gives an empty string.
    return copyName.size() >= kCopySuffix ? copyName.substr(0, copyName.size() - kCopySuffix) : std::string();
}

void UIManager::RewardChecker() {
    std::string opening = "MainPanel";
    // The unclaimed welcome reward comes first and leaves both flags set for a later menu start.
    // If both flags are set, isNext wins and isBikeChanger stays set.
    if (PrefStore::getInt(SaveKeys::FirstReward) == 0) {
        opening = "1stTimeReward";
    } else if (isNext) {
        isNext = false;
        opening = "ModePanel";
    } else if (isBikeChanger) {
        isBikeChanger = false;
        opening = "GaragePanel";
    }
    startRoutine(PanelAnimatorIn(panelNamed(opening)));
    startRoutine(PanelAnimatorIn(panelNamed("UpperBar")));
}

void UIManager::ClaimReward() {
    PrefStore::setInt(SaveKeys::FirstReward, 1);
    // The argument is a mode number, as in SkipLevel, so modes 0 to 2 each start with a progress
    // value of 1.
    PrefStore::setInt(SaveKeys::LevelPassed(0), 1);
    PrefStore::setInt(SaveKeys::LevelPassed(1), 1);
    PrefStore::setInt(SaveKeys::LevelPassed(2), 1);
    PrefStore::setInt(SaveKeys::ModeLock, 2);
    if (CurrencyManager* wallet = CurrencyManager::Instance()) wallet->AddUpCurrency(kWelcomeCoins);
}

void UIManager::ShowRewarded(const std::string& rewardItem) {
    // Stored before the video is requested, so the chosen item is already on record however the
    // video ends.
    PrefStore::setString(SaveKeys::Reward, rewardItem);
    if (RewardedVideoManager::Instance) RewardedVideoManager::Instance->ShowAd();
}

void UIManager::WithdrawConsent() {
    if (GDPRCompliance::Instance) GDPRCompliance::Instance->ConsentWithDrawn();
}

void UIManager::PanelAnimIn(Ref<PanelAnim> panel) {
    startRoutine(PanelAnimatorIn(panel));
}

void UIManager::PanelAnimOut(Ref<PanelAnim> panel) {
    startRoutine(PanelAnimatorOut(panel));
}

Routine UIManager::PanelAnimatorIn(Ref<PanelAnim> panel) {
    return panelroutine::show(std::move(panel), kShowWait);
}

Routine UIManager::PanelAnimatorOut(Ref<PanelAnim> panel) {
    return panelroutine::hide(std::move(panel), kHideWait);
}

// The parameters are taken by value because the coroutine outlives the call; references could
// dangle after the wait. Any direction other than "in" hides the panel.
Routine UIManager::latePanelAnimator(Ref<PanelAnim> panelAnim, float waitTime, std::string direction) {
    co_await wait::seconds(waitTime);
    if (direction == "in")
        startRoutine(PanelAnimatorIn(panelAnim));
    else
        startRoutine(PanelAnimatorOut(panelAnim));
}

void UIManager::SelectLevel(int level) {
    PrefStore::setInt(SaveKeys::Level, level);
    startRoutine(PanelAnimatorIn(loadingPanel2));
}

void UIManager::SelectVehicle() {
    PlayerScroller* scroller = PlayerScroller::Instance.get();
    // With no bike on the stand the previously stored choice is kept.
    if (!scroller || !scroller->_instance) return;
    PrefStore::setString(SaveKeys::PlayerCar, templateNameOf(scroller->_instance->name));
    Log::debug(PrefStore::getString(SaveKeys::PlayerCar));
}

void UIManager::UpgradeBike(const std::string& whichFeature) {
    if (BikeStatus::Instance) BikeStatus::Instance->UpgradePurchased(whichFeature);
}

void UIManager::SkipLevel() {
    platform::Analytics::levelComplete(PrefStore::getInt(SaveKeys::Level));
    const int m = PrefStore::getInt(SaveKeys::Mode);
    const std::string key = SaveKeys::LevelPassed(m);
    // A stored 0 counts as 1 before the increment, so 0 becomes 2 and 3 becomes 4.
    if (PrefStore::getInt(key) == 0) PrefStore::setInt(key, 1);
    PrefStore::setInt(key, PrefStore::getInt(key) + 1);
    Log::debug(std::to_string(PrefStore::getInt(key)));
    startRoutine(PanelAnimatorOut(levelPanel));
    startRoutine(PanelAnimatorIn(loadingPanel));
    // All four routines start now: the level panel goes out as the loading panel comes in, loading
    // starts to leave after 2 seconds and the level panel starts to return after 4.
    startRoutine(latePanelAnimator(levelPanel, 4.0f, "in"));
    startRoutine(latePanelAnimator(loadingPanel, 2.0f, "out"));
}

void UIManager::OpenURL(const std::string& url) {
    platform::Os::openAddress(url);
}

void UIManager::Exit() {
    platform::Os::quit();
}

void UIManager::onUpdate() {
    // A key being bound in the controls screen is not the back key.
    if (!Input::getKeyDown("Escape") || Input::capturing()) return;
    // Escape asks every time; a press while the question is up is the answer.
    PanelAnim* quit = panelNamed("QuitPanel");
    // Quitting needs the quit panel to be showing as well as an earlier press; once the panel has
    // been dismissed, the next Escape asks again.
    if (escapeKey && quit && quit->gameObject().activeInHierarchy()) {
        Exit();
        return;
    }
    startRoutine(PanelAnimatorOut(panelNamed("MainPanel")));
    startRoutine(PanelAnimatorIn(panelNamed("QuitPanel")));
    escapeKey = true;
}
