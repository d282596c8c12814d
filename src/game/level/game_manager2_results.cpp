// How a level ends: the finish celebration and the complete panel, the crash freeze and the
// fail panel, unlocking and skipping. The panels themselves (figures, claims, doublings) are
// ResultsPanel components; the claim and doubling operations hand the press to them.
#include "engine/core/engine.h"
#include "engine/core/format.h"
#include "engine/core/log.h"
#include "game/ads/ads_controller.h"
#include "game/ads/rewarded_video_manager.h"
#include "game/bike/motorcycle_controller.h"
#include "game/level/complete_performer.h"
#include "game/level/game_audio_manager.h"
#include "game/level/game_manager2.h"
#include "game/level/level_report.h"
#include "game/menu/ui_manager.h"
#include "game/progress/coin_math.h"
#include "game/progress/currency_manager.h"
#include "game/progress/save_keys.h"
#include "platform/analytics.h"
#include "platform/pref_store.h"

#include <array>

using namespace engine;
using platform::PrefStore;

namespace {

constexpr double kCelebrationDelay = 2.0;
// Counted from the end of kCelebrationDelay, so the complete panel opens about 2 + 6 = 8 scaled
// seconds after the finish.
constexpr double kCompletePanelDelay = 6.0;
constexpr float kClaimButtonDelay = 5.0f;
// Real seconds, unlike the delays above, because scaled time almost stands still during the
// freeze.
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
    // The index is the number of earlier failures: 0 gives the first-go text, 4 the last entry,
    // and 5 or more falls through to the general one.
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

// Keeping the result between 0 and kMaxFailCount means that n + 1 in RewardsCalculator can neither
// be zero nor overflow.
int GameManager2::failCount() const {
    const int n = PrefStore::getInt(SaveKeys::FailCounter(mode(), level()));
    return n >= 0 && n <= kMaxFailCount ? n : 0;
}

GameManager2::Earnings GameManager2::failEarnings() const {
    Earnings e;
    e.coins = coinsInNumber;
    // Whole seconds, truncated; a float past int's range sticks to its end.
    const float seconds = inAirTime < 2147483520.0f ? inAirTime : 2147483520.0f;
    // 12.9 seconds in the air count as 12 and earn 120 coins; the limit above keeps the cast to
    // int within range.
    e.airTime = coins::times(int(seconds), 10);
    e.flips = coins::times(flips, 250);
    return e;
}

// Reads triedReward as it stands, so RewardsCalculator must reduce it before calling this.
GameManager2::Earnings GameManager2::completeEarnings() const {
    Earnings e = failEarnings();
    e.bonus = triedReward;
    return e;
}

// --- Finish ---------------------------------------------------------------------------

void GameManager2::FireWorks() {
    // Bouncing over the finish line reports it again: one celebration, one panel.
    if (finished_) return;
    finished_ = true;
    PanelAnimOut(playPanel);
    startRoutine(ActualFireWorks());
}

// Runs on scaled time, so a pause during the celebration holds back both the cameras and the
// panel.
Routine GameManager2::ActualFireWorks() {
    co_await wait::seconds(kCelebrationDelay);
    if (activeBike) {
        // The bike's own camera is switched on before the main one goes off; a bike without that
        // child just skips this step.
        if (Transform* cam = activeBike->transform().find("body/Camera")) cam->gameObject().setActive(true);
    }
    if (GameObject* main = findWithTag("MainCamera")) main->setActive(false);
    if (CompletePerformer::actionPerformer) CompletePerformer::actionPerformer->ActivateFireWorks();
    invoke(&GameManager2::LevelCompleted, kCompletePanelDelay);
}

void GameManager2::LevelCompleted() {
    if (completeResults) PanelAnimIn(completeResults->panel);
    // The claim button follows the panel five seconds later, through a routine that checks again
    // whether it is still wanted.
    if (completeResults) startRoutine(LatePanelAnimator(kClaimButtonDelay, completeResults->claimButton));
    RewardsCalculator();
    if (Game_AudioManager::Instance) Game_AudioManager::Instance->WinSoundEffects();
    LevelReport& r = LevelReport::current();
    r.panel = "complete";
    r.panelTime = Time::time();
    platform::Analytics::customEvent("Level_Completed", {{"Mode", mode()}, {"Level", level()}});
    if (AdsController::Instance) AdsController::Instance->FailPauseCompleteAds();
}

// The claim state is read after the wait, not before, because the reward can be claimed while the
// routine sleeps. Panels other than the claim button are shown regardless.
Routine GameManager2::LatePanelAnimator(float late, Ref<PanelAnim> panel) {
    co_await wait::seconds(late);
    // A claim made meanwhile (or on leaving) is not offered again.
    if (completeResults && completeResults->isClaimed() && panel == completeResults->claimButton) co_return;
    PanelAnimIn(panel);
}

void GameManager2::RewardsCalculator() {
    show(upperBarCoins, formatInt(CurrencyManager::currencyValue));
    const int n = failCount();
    // Integer division shrinks the bonus with each earlier failure: 2000 at none, 1000 after one,
    // 666 after two. The result overwrites triedReward, so a second call would divide it again;
    // the finished_ check in FireWorks keeps a finish from getting here twice.
    triedReward = triedReward / (n + 1);
    if (completeResults) completeResults->open(completeEarnings(), completeGreeting(n), n);
    // Progress is stored as the panel opens, so it does not depend on the reward being claimed.
    LevelUnlock();
}

void GameManager2::LevelUnlock() {
    const int m = mode(), l = level();
    const std::string passed = SaveKeys::LevelPassed(m);
    // Finishing level 4 with 4 stored writes 5, while replaying level 3 with 5 stored changes
    // nothing, so a replay never lowers progress.
    if (l >= PrefStore::getInt(passed)) PrefStore::setInt(passed, coins::add(l, 1));
    // Both milestones count on every completion, replays included.
    if ((m == 0 && l == 10) || (m == 1 && l == 20))
        PrefStore::setInt(SaveKeys::ModeLock, coins::add(PrefStore::getInt(SaveKeys::ModeLock), 1));
}

void GameManager2::DoubletheReward() {
    if (completeResults) completeResults->doubleUp();
}

void GameManager2::ClaimReward() {
    if (completeResults) completeResults->claim();
}

// --- Crash ----------------------------------------------------------------------------

void GameManager2::LevelFail() {
    // Slows the game almost to a halt without reaching zero, so the crash appears frozen.
    Time::setTimeScale(kFailTimeScale);
    // The handle is kept so that callOffFail can stop the sequence if a respawn brings a new
    // controller during the freeze.
    failRoutine_ = startRoutine(FailCoRoutine());
}

Routine GameManager2::FailCoRoutine() {
    // Must be a real-time wait: at a scale of 0.00001, two scaled seconds would last 200,000 real
    // ones.
    co_await wait::realtime(kFrozenSeconds);
    Time::setTimeScale(1.0f);
    // The delayed fail that led here has run out, so its handle is dropped and callOffFail has
    // nothing old to stop.
    failDelay_ = {};
    // From here the crash is over: the restart and respawn keys stop with the panel up.
    Motorcycle_Controller::crash = Motorcycle_Controller::crashed = false;
    // Both controller classes are cleared, since poll may be watching either. crashSeen_ and
    // failScheduled_ stay raised, so the same crash cannot start a second sequence.
    Motorcycle_Controller2::crash = Motorcycle_Controller2::crashed = false;
    if (failResults) PanelAnimIn(failResults->panel);
    // Must come before the counter is raised below: the greeting is chosen by failures before this
    // one, so a first crash reads 0 and gets the first text.
    FailRewardCalculator();
    if (Game_AudioManager::Instance) Game_AudioManager::Instance->FailSoundEffects();
    const std::string key = SaveKeys::FailCounter(mode(), level());
    // Adds to the checked count rather than the raw stored value, so a negative entry restarts at
    // 1. The next completion then sees this failure in its greeting and bonus.
    PrefStore::setInt(key, coins::add(failCount(), 1));
    LevelReport& r = LevelReport::current();
    r.panel = "fail";
    r.panelTime = Time::time();
    platform::Analytics::customEvent("Level_Failed", {{"Mode", mode()}, {"Level", level()}});
    if (AdsController::Instance) AdsController::Instance->FailPauseCompleteAds();
}

void GameManager2::FailRewardCalculator() {
    const int n = failCount();
    if (failResults) failResults->open(failEarnings(), failGreeting(n), n);
}

void GameManager2::DoubletheRewardFail() {
    if (failResults) failResults->doubleUp();
}

void GameManager2::FailPanelClaimReward() {
    if (failResults) failResults->claim();
}

// --- Rewarded videos ------------------------------------------------------------------

void GameManager2::SkipLevel() {
    const std::string passed = SaveKeys::LevelPassed(mode());
    PrefStore::setInt(passed, coins::add(PrefStore::getInt(passed), 1));
    // Set before the scene change; the flag belongs to the class, so it is still there once the
    // menu has loaded.
    UIManager::isNext = true;
    SceneManager::loadScene(kMenuScene);
    platform::Analytics::levelComplete(PrefStore::getInt(SaveKeys::Level));
}

void GameManager2::ShowRewarded(const std::string& rewardItem) {
    // Stored before the video is requested, so the saved name already matches this request when
    // ShowAd runs. It is written even if there is no video manager.
    PrefStore::setString(SaveKeys::Reward, rewardItem);
    if (RewardedVideoManager::Instance) RewardedVideoManager::Instance->ShowAd();
}
