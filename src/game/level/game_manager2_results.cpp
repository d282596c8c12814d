// How a level ends: the finish celebration and the complete panel, the crash and the fail
// panel, their count-ups, claims and doublings, unlocking and skipping.
#include "engine/core/engine.h"
#include "engine/core/format.h"
#include "engine/core/log.h"
#include "game/ads/ads_controller.h"
#include "game/ads/rewarded_video_manager.h"
#include "game/level/complete_performer.h"
#include "game/level/fire_works.h"
#include "game/level/game_manager2.h"
#include "game/level/level_report.h"
#include "game/menu/ui_manager.h"
#include "game/progress/currency_manager.h"
#include "game/progress/save_keys.h"
#include "game/scenes/build_list.h"
#include "platform/analytics.h"
#include "platform/pref_store.h"

#include <array>

using namespace engine;
using platform::PrefStore;

namespace {

constexpr double kCelebrationDelay = 2.0;
constexpr double kCompletePanelDelay = 6.0;
constexpr float kClaimButtonDelay = 5.0f;
constexpr double kFrozenSeconds = 2.0;

void show(const Ref<Text>& text, const std::string& value) {
    if (text) text->setText(value);
}

} // namespace

const char* GameManager2::completeGreeting(int n) {
    static constexpr std::array<const char*, 5> words{
        "Amazing!\n You have completed on your first Go!",
        "Excellent!\n Quick Learner! Learnt after 1st Failure",
        "Brilliant!\n Fast Learner! Learnt after 2nd Failure",
        "Good!\n Passed in 3rd Try",
        "Fair!\n Passed in 4th Try",
    };
    return n >= 0 && n < int(words.size()) ? words[std::size_t(n)] : "Passed At Last";
}

const char* GameManager2::failGreeting(int n) {
    static constexpr std::array<const char*, 5> words{
        "Ohhhh!\n Most of Players Failed 1st Time!",
        "Ouucch!\n Don't Worry! Control is Improving",
        "Failed Again!\n Keep On Learning, It's not much Difficult",
        "4th Try!\n Try To use Flip Control",
        "Well Nice Try!\n Better Luck Next Time!",
    };
    return n >= 0 && n < int(words.size()) ? words[std::size_t(n)] : "Try Try Again!\n Till You Succeed!";
}

GameManager2::Earnings GameManager2::failEarnings() const {
    Earnings e;
    e.coins = coinsInNumber;
    e.airTime = int(inAirTime) * 10; // whole seconds, truncated
    e.flips = flips * 250;
    return e;
}

GameManager2::Earnings GameManager2::completeEarnings() const {
    Earnings e = failEarnings();
    e.bonus = triedReward;
    return e;
}

void GameManager2::countUp(int from, int to, const Ref<Text>& text, float wait) {
    startRoutine(CurrencyManager::CountTo(from, to, text, wait));
}

void GameManager2::saveWallet() {
    if (CurrencyManager* wallet = CurrencyManager::Instance()) {
        wallet->SaveCurrencyValues();
        wallet->GetCurrencyValue();
    } else {
        PrefStore::setInt(SaveKeys::Currency, CurrencyManager::currencyValue);
    }
}

// --- Finish ---------------------------------------------------------------------------

void GameManager2::FireWorks() {
    PanelAnimOut(playPanel);
    startRoutine(ActualFireWorks());
}

Routine GameManager2::ActualFireWorks() {
    co_await wait::seconds(kCelebrationDelay);
    if (activeBike) {
        if (Transform* cam = activeBike->transform().find("body/Camera")) cam->gameObject().setActive(true);
    }
    if (GameObject* main = findWithTag("MainCamera")) main->setActive(false);
    if (CompletePerformer::actionPerformer) CompletePerformer::actionPerformer->ActivateFireWorks();
    invoke(&GameManager2::LevelCompleted, kCompletePanelDelay);
}

void GameManager2::LevelCompleted() {
    PanelAnimIn(completePanel);
    startRoutine(LatePanelAnimator(kClaimButtonDelay, claimButton));
    RewardsCalculator();
    LevelReport& r = LevelReport::current();
    r.panel = "complete";
    r.panelTime = Time::time();
    platform::Analytics::customEvent("Level_Completed", {{"Mode", PrefStore::getInt(SaveKeys::Mode)},
                                                         {"Level", PrefStore::getInt(SaveKeys::Level)}});
    if (AdsController::Instance) AdsController::Instance->FailPauseCompleteAds();
}

Routine GameManager2::LatePanelAnimator(float late, Ref<PanelAnim> panel) {
    co_await wait::seconds(late);
    PanelAnimIn(panel);
}

void GameManager2::RewardsCalculator() {
    for (auto* t :
         {&collectedCoinsCompletePanel, &inAirTimerCoins, &flipsCoins, &levelTriedCoins, &totalCoins})
        show(*t, "0");
    show(upperBarCoins, formatInt(CurrencyManager::currencyValue));

    const int m = PrefStore::getInt(SaveKeys::Mode), l = PrefStore::getInt(SaveKeys::Level);
    const int n = PrefStore::getInt(SaveKeys::FailCounter(m, l));
    show(triedTimeIndicator, formatInt(n));
    triedReward = triedReward / (n + 1);
    show(exppressionWords, completeGreeting(n));

    const Earnings e = completeEarnings();
    countUp(0, e.coins, collectedCoinsCompletePanel, 0);
    countUp(0, e.airTime, inAirTimerCoins, 1);
    countUp(0, e.flips, flipsCoins, 2);
    countUp(0, e.bonus, levelTriedCoins, 3);
    countUp(0, e.total(), totalCoins, 5);
    LevelUnlock();
}

void GameManager2::LevelUnlock() {
    const int m = PrefStore::getInt(SaveKeys::Mode), l = PrefStore::getInt(SaveKeys::Level);
    const std::string passed = SaveKeys::LevelPassed(m);
    if (l >= PrefStore::getInt(passed)) PrefStore::setInt(passed, l + 1);
    // Both milestones count on every completion, replays included.
    if ((m == 0 && l == 10) || (m == 1 && l == 20))
        PrefStore::setInt(SaveKeys::ModeLock, PrefStore::getInt(SaveKeys::ModeLock) + 1);
}

void GameManager2::DoubletheReward() {
    isDoubleReward = true;
    const Earnings e = completeEarnings();
    countUp(e.coins, 2 * e.coins, collectedCoinsCompletePanel, 0);
    countUp(e.airTime, 2 * e.airTime, inAirTimerCoins, 1);
    countUp(e.flips, 2 * e.flips, flipsCoins, 2);
    countUp(e.bonus, 2 * e.bonus, levelTriedCoins, 3);
    countUp(e.total(), 2 * e.total(), totalCoins, 5);
}

void GameManager2::ClaimReward() {
    const Earnings e = completeEarnings();
    const int k = isDoubleReward ? 2 : 1;
    const int w = CurrencyManager::currencyValue;
    const float step = isDoubleReward ? 1.0f : 0.0f; // doubled figures leave one after another
    countUp(k * e.coins, 0, collectedCoinsCompletePanel, 0);
    countUp(k * e.airTime, 0, inAirTimerCoins, 1 * step);
    countUp(k * e.flips, 0, flipsCoins, 2 * step);
    countUp(k * e.bonus, 0, levelTriedCoins, 3 * step);
    countUp(k * e.total(), 0, totalCoins, 0);
    countUp(w, w + k * e.total(), upperBarCoins, 0);
    CurrencyManager::currencyValue = w + k * e.total();
    PanelAnimOut(doubleButton);
    isDoubleReward = false;
    saveWallet();
}

// --- Crash ----------------------------------------------------------------------------

void GameManager2::LevelFail() {
    Time::setTimeScale(kFailTimeScale);
    startRoutine(FailCoRoutine());
}

Routine GameManager2::FailCoRoutine() {
    co_await wait::realtime(kFrozenSeconds);
    Time::setTimeScale(1.0f);
    PanelAnimIn(failPanel);
    FailRewardCalculator();
    const int m = PrefStore::getInt(SaveKeys::Mode), l = PrefStore::getInt(SaveKeys::Level);
    const std::string key = SaveKeys::FailCounter(m, l);
    PrefStore::setInt(key, PrefStore::getInt(key) + 1);
    LevelReport& r = LevelReport::current();
    r.panel = "fail";
    r.panelTime = Time::time();
    platform::Analytics::customEvent("Level_Failed", {{"Mode", m}, {"Level", l}});
    if (AdsController::Instance) AdsController::Instance->FailPauseCompleteAds();
}

void GameManager2::FailRewardCalculator() {
    for (auto* t :
         {&collectedCoinFailPanel, &inAirTimerCoinsFailPanel, &flipsCoinsFailPanel, &totalCoinsFailPanel})
        show(*t, "0");
    show(upperBarCoinsFailPanel, formatInt(CurrencyManager::currencyValue));
    const int m = PrefStore::getInt(SaveKeys::Mode), l = PrefStore::getInt(SaveKeys::Level);
    show(exppressionWordsFail, failGreeting(PrefStore::getInt(SaveKeys::FailCounter(m, l))));
    const Earnings e = failEarnings();
    countUp(0, e.coins, collectedCoinFailPanel, 0);
    countUp(0, e.airTime, inAirTimerCoinsFailPanel, 1);
    countUp(0, e.flips, flipsCoinsFailPanel, 2);
    countUp(0, e.total(), totalCoinsFailPanel, 3);
}

void GameManager2::DoubletheRewardFail() {
    isDoubleReward = true;
    const Earnings e = failEarnings();
    countUp(e.coins, 2 * e.coins, collectedCoinFailPanel, 0);
    countUp(e.airTime, 2 * e.airTime, inAirTimerCoinsFailPanel, 1);
    countUp(e.flips, 2 * e.flips, flipsCoinsFailPanel, 2);
    countUp(e.total(), 2 * e.total(), totalCoinsFailPanel, 3);
}

void GameManager2::FailPanelClaimReward() {
    const Earnings e = failEarnings();
    const int k = isDoubleReward ? 2 : 1;
    const int w = CurrencyManager::currencyValue;
    const float step = isDoubleReward ? 1.0f : 0.0f;
    countUp(k * e.coins, 0, collectedCoinFailPanel, 0);
    countUp(k * e.airTime, 0, inAirTimerCoinsFailPanel, 1 * step);
    countUp(k * e.flips, 0, flipsCoinsFailPanel, 2 * step);
    countUp(k * e.total(), 0, totalCoinsFailPanel, 0);
    countUp(w, w + k * e.total(), upperBarCoinsFailPanel, 0);
    CurrencyManager::currencyValue = w + k * e.total();
    PanelAnimOut(doubleButtonFail);
    isDoubleReward = false;
    saveWallet();
}

// --- Rewarded videos ------------------------------------------------------------------

void GameManager2::SkipLevel() {
    const int m = PrefStore::getInt(SaveKeys::Mode);
    const std::string passed = SaveKeys::LevelPassed(m);
    PrefStore::setInt(passed, PrefStore::getInt(passed) + 1);
    UIManager::isNext = true;
    SceneManager::loadScene(scenes::kMainMenu);
    platform::Analytics::levelComplete(PrefStore::getInt(SaveKeys::Level));
}

void GameManager2::ShowRewarded(const std::string& rewardItem) {
    PrefStore::setString(SaveKeys::Reward, rewardItem);
    if (RewardedVideoManager::Instance) RewardedVideoManager::Instance->ShowAd();
}
