#pragma once
// The level manager of the level scene. When the scene starts it activates the chosen level
// of the chosen mode, spawns the chosen bike at the level's "BikePOs" point and fills the
// heads-up display. Every frame it polls the bike's controller for air time, wheelie time,
// flips, the finish and the crash, and it owns pause, resume, restart, the way back to the
// menu and the quit confirmation. How a level ends (finish celebration, crash freeze,
// unlocks, skips) lives in game_manager2_results.cpp; the two result panels with their
// figures, claims and doublings are ResultsPanel components, and the claim and doubling
// operations here only pass the press on to them.
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "game/level/results_panel.h"
#include "platform/panel_anim/panel_anim.h"

#include <string>
#include <vector>

class GameManager2 : public engine::Cloneable<GameManager2> {
public:
    static inline int coinValue = 1;
    static inline float inAirTime = 0.0f;
    static inline float wheelieTime = 0.0f;
    static inline bool isGamePaused = false;
    static inline bool isDoubleReward = false;
    static inline engine::Ref<GameManager2> Instance;

    // Time scales of the pause and of the frozen moment after a crash. Never 0, so scaled
    // waits still end.
    static constexpr float kPausedTimeScale = 0.0001f;
    static constexpr float kFailTimeScale = 0.00001f;
    static constexpr int kMenuScene = 1;
    static constexpr int kMaxFailCount = 1000000; // larger stored counts are edits

    std::vector<engine::Ref<engine::GameObject>> Bikes;
    std::vector<engine::Ref<engine::GameObject>> default_Levels, sky_Levels, city_Levels;
    engine::Ref<engine::Slider> levelSlider;
    engine::Ref<engine::Text> inAirTimeIndicator, wheelieTimeIndicator, flipsIndicator, collectedCoins,
        levelIndicator;
    engine::Ref<ResultsPanel> completeResults, failResults;
    engine::Ref<engine::Text> upperBarCoins;
    engine::Ref<PanelAnim> playPanel, pausePanel, exitPanel, helpPanel;
    engine::Ref<engine::AudioSource> coinAudio;
    engine::AudioClipPtr bonesCrackSound, hitSound, oohCrowdSound;
    engine::Ref<engine::AudioSource> bonesCrackSC, hitSC, oohCrowdSC;
    engine::Ref<engine::GameObject> activeBike;
    int flips = 0;
    int coinsInNumber = 0;
    int triedReward = 2000;
    bool escapeKey = false;

    void onCreate() override;
    void onStart() override;
    void onUpdate() override;

    void coinUpdate();
    void flipUpdater();
    void Pause();
    void Resume();
    void Restart_Retry_Replay();
    void MainLoader(bool isNext);
    void ChangeBike();
    void Exit();
    void OpenURL(const std::string& url);
    void PanelAnimIn(engine::Ref<PanelAnim> panel);
    void PanelAnimOut(engine::Ref<PanelAnim> panel);
    engine::Routine PanelAnimatorIn(engine::Ref<PanelAnim> panel);
    engine::Routine PanelAnimatorOut(engine::Ref<PanelAnim> panel);

    // Results and rewards.
    void FireWorks();
    engine::Routine ActualFireWorks();
    void LevelCompleted();
    engine::Routine LatePanelAnimator(float late, engine::Ref<PanelAnim> panel);
    void RewardsCalculator();
    void LevelUnlock();
    void ClaimReward();
    void DoubletheReward();
    void LevelFail();
    engine::Routine FailCoRoutine();
    void FailRewardCalculator();
    void FailPanelClaimReward();
    void DoubletheRewardFail();
    void SkipLevel();
    void ShowRewarded(const std::string& rewardItem);

    // Greetings by the level's fail count before this result.
    static const char* completeGreeting(int failCount);
    static const char* failGreeting(int failCount);
    // The stored fail count of the level being played; a negative or absurd stored value
    // (an edited save) reads as 0.
    int failCount() const;

    using Earnings = ResultsPanel::Earnings;
    Earnings failEarnings() const;     // the ride's figures, no tries bonus
    Earnings completeEarnings() const; // bonus: triedReward as it stands

private:
    void startLevel();
    template <class C> void poll(C& controller);
    void playCrashSounds();
    void callOffFail();
    void settleResults();
    int mode() const;
    int level() const;
    engine::Routine delayedFail();

    // The controller watched last (a checkpoint respawn brings a new one) and the crash
    // whose fail sequence is pending.
    const void* watched_ = nullptr;
    bool crashSeen_ = false, failScheduled_ = false, finished_ = false;
    engine::RoutineHandle failDelay_, failRoutine_;
};
