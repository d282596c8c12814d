#include "game/level/game_manager2.h"

#include "engine/audio/audio_listener.h"
#include "engine/core/engine.h"
#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/input/input.h"
#include "game/ads/ads_controller.h"
#include "game/bike/body_trigger.h"
#include "game/bike/motorcycle_controller.h"
#include "game/level/level_report.h"
#include "game/menu/ui_manager.h"
#include "game/progress/currency_manager.h"
#include "game/progress/save_keys.h"
#include "game/scenes/build_list.h"
#include "game/ui/panel_routines.h"
#include "platform/analytics.h"
#include "platform/os.h"
#include "platform/pref_store.h"

using namespace engine;
using platform::PrefStore;

namespace {

constexpr double kPanelInWait = 0.5;
constexpr double kPanelInWaitPaused = 0.00005;
constexpr double kPanelOutWait = 2.0;
constexpr double kPanelOutWaitPaused = 0.0002;
constexpr double kFailDelay = 4.0;

void show(const Ref<Text>& text, const std::string& value) {
    if (text) text->setText(value);
}

} // namespace

int GameManager2::mode() const {
    return PrefStore::getInt(SaveKeys::Mode);
}

int GameManager2::level() const {
    return PrefStore::getInt(SaveKeys::Level);
}

void GameManager2::onCreate() {
    Instance = this;
}

void GameManager2::onStart() {
    startLevel();
}

void GameManager2::startLevel() {
    // Time scale, the audio pause and class-wide values outlive a scene load: a level
    // entered from the pause panel must begin unpaused.
    AudioListener::setPaused(false);
    isGamePaused = false;
    Time::setTimeScale(1.0f);
    inAirTime = 0.0f;
    wheelieTime = 0.0f;
    flips = 0;
    // A crash of the level left behind is no crash of this one.
    Motorcycle_Controller::crash = Motorcycle_Controller::crashed = false;
    Motorcycle_Controller2::crash = Motorcycle_Controller2::crashed = false;
    // A doubling belongs to the panel on which its video was watched.
    isDoubleReward = false;
    for (auto* r : {completeResults.get(), failResults.get()})
        if (r) r->reset();

    const int m = mode(), l = level();
    LevelReport& report = LevelReport::current();
    report = LevelReport{};
    report.mode = m;
    report.level = l;

    const std::string bikeName = PrefStore::getString(SaveKeys::PlayerCar);
    GameObject* bike = nullptr;
    for (auto& b : Bikes)
        if (b && b->name == bikeName) bike = b.get();
    report.bike = bikeName;

    const auto& levels = m == 0 ? default_Levels : m == 1 ? sky_Levels : city_Levels;
    GameObject* root = l >= 1 && l <= int(levels.size()) ? levels[std::size_t(l - 1)].get() : nullptr;
    if (!root) {
        Log::error("Level " + std::to_string(l) + " of mode " + std::to_string(m) + " does not exist (" +
                   std::to_string(levels.size()) + " levels); the level cannot start");
        return;
    }
    root->setActive(true);
    Transform* start = root->transform().find("BikePOs");
    if (!bike) {
        Log::error("No bike named '" + bikeName + "' in the level scene's roster; the level cannot start");
        return;
    }
    if (!start) {
        Log::error("Level root '" + root->name + "' has no child \"BikePOs\"; the level cannot start");
        return;
    }
    activeBike = &instantiate(*bike, start->position(), start->rotation(), &root->transform());

    show(collectedCoins, formatInt(coinsInNumber));
    show(flipsIndicator, format00(flips));
    show(levelIndicator, format00(l));

    if (l == 1 && PrefStore::getInt(SaveKeys::Tutorial) == 0) {
        PrefStore::setInt(SaveKeys::Tutorial, 1);
        PanelAnimIn(helpPanel);
    }
    PanelAnimIn(playPanel);
    show(upperBarCoins, formatInt(CurrencyManager::currencyValue));

    auto addSource = [this](const AudioClipPtr& clip) {
        auto& s = gameObject().addComponent<AudioSource>();
        s.playOnAwake = false;
        s.rolloffMode = RolloffMode::Linear;
        s.clip = clip;
        return Ref<AudioSource>(&s);
    };
    bonesCrackSC = addSource(bonesCrackSound);
    hitSC = addSource(hitSound);
    oohCrowdSC = addSource(oohCrowdSound);

    platform::Analytics::customEvent("Level_Started", {{"Mode", m}, {"Level", l}});
}

template <class C> void GameManager2::poll(C& c) {
    if (&c != watched_) {
        // A checkpoint respawn replaced the crashed bike: its pending fail is called off and
        // the ride goes on with the new one.
        if (watched_ && crashSeen_) callOffFail();
        watched_ = &c;
        activeBike = &c.gameObject();
    }
    // The ride's figures count only while the bike is ridden: a crash (and the bike lying
    // crashed) or the finish stop them where they are.
    const bool riding = C::isControllable && !C::crash && !C::crashed;
    if (riding && c.inAir && !c.onGround && !c.jump && !c.oneWheeling) {
        inAirTime += Time::deltaTime();
        show(inAirTimeIndicator, format00(inAirTime));
    }
    if (riding && c.oneWheeling) {
        wheelieTime += Time::deltaTime();
        show(wheelieTimeIndicator, format00(wheelieTime));
    }
    if (riding && c.flipDone) flipUpdater();
    c.flipDone = false; // read once, whichever of the two runs first in the frame
    if (BodyTrigger::finish) {
        BodyTrigger::finish = false;
        LevelReport::current().finishTime = Time::time();
        FireWorks();
    }
    // One crash, one fail sequence. The crash flags stay raised while the bike lies crashed,
    // so the restart and respawn keys work until the fail panel is up.
    if ((C::crash || C::crashed) && !crashSeen_) {
        crashSeen_ = true;
        playCrashSounds();
    }
    if (C::crashed && !failScheduled_) {
        failScheduled_ = true;
        failDelay_ = startRoutine(delayedFail());
    }
}

Routine GameManager2::delayedFail() {
    co_await wait::seconds(kFailDelay);
    LevelFail();
}

void GameManager2::callOffFail() {
    stopRoutine(failDelay_);
    stopRoutine(failRoutine_);
    failDelay_ = {};
    failRoutine_ = {};
    crashSeen_ = false;
    failScheduled_ = false;
    Time::setTimeScale(isGamePaused ? kPausedTimeScale : 1.0f);
}

void GameManager2::playCrashSounds() {
    // The scene's own source on this object (if any) comes before the three added at start.
    auto sources = gameObject().getComponents<AudioSource>();
    if (!sources.empty()) sources.front()->stop();
    for (auto* s : {bonesCrackSC.get(), hitSC.get(), oohCrowdSC.get()})
        if (s) s->play();
}

void GameManager2::onUpdate() {
    if (auto* c = Motorcycle_Controller::Instance.get())
        poll(*c);
    else if (auto* c2 = Motorcycle_Controller2::Instance.get())
        poll(*c2);

    // The pause action presses the pause button, so it works where that button is shown
    // (the play panel); Escape stays the back key.
    if (Input::getActionDown("pause") && !isGamePaused && playPanel &&
        playPanel->gameObject().activeInHierarchy())
        Pause();
    if (Input::getKeyDown("Escape")) {
        // The second press quits only while the quit panel is up; a closed panel asks again.
        if (escapeKey && exitPanel && exitPanel->gameObject().activeSelf()) {
            Exit();
        } else {
            PanelAnimIn(exitPanel);
            escapeKey = true;
        }
    }
    LevelReport& r = LevelReport::current();
    r.coins = coinsInNumber;
    r.flips = flips;
    r.airTime = inAirTime;
}

void GameManager2::coinUpdate() {
    if (coinAudio) coinAudio->play();
    coinsInNumber += coinValue;
    show(collectedCoins, formatInt(coinsInNumber));
}

void GameManager2::flipUpdater() {
    ++flips;
    show(flipsIndicator, format00(flips));
}

void GameManager2::Pause() {
    Time::setTimeScale(kPausedTimeScale);
    AudioListener::setPaused(true);
    isGamePaused = true;
    PanelAnimIn(pausePanel);
    if (AdsController::Instance) AdsController::Instance->FailPauseCompleteAds();
}

void GameManager2::Resume() {
    Time::setTimeScale(1.0f);
    AudioListener::setPaused(false);
    isGamePaused = false;
    PanelAnimOut(pausePanel);
}

// Leaving the level never loses what an open complete panel shows.
void GameManager2::settleResults() {
    if (completeResults) completeResults->settle();
}

void GameManager2::Restart_Retry_Replay() {
    settleResults();
    SceneManager::loadScene(SceneManager::activeIndex());
}

void GameManager2::MainLoader(bool next) {
    settleResults();
    UIManager::isNext = next;
    SceneManager::loadScene(scenes::kMainMenu);
}

void GameManager2::ChangeBike() {
    settleResults();
    UIManager::isBikeChanger = true;
    SceneManager::loadScene(scenes::kMainMenu);
}

void GameManager2::Exit() {
    settleResults();
    platform::Os::quit();
}

void GameManager2::OpenURL(const std::string& url) {
    platform::Os::openAddress(url);
}

void GameManager2::PanelAnimIn(Ref<PanelAnim> panel) {
    startRoutine(PanelAnimatorIn(std::move(panel)));
}

void GameManager2::PanelAnimOut(Ref<PanelAnim> panel) {
    startRoutine(PanelAnimatorOut(std::move(panel)));
}

Routine GameManager2::PanelAnimatorIn(Ref<PanelAnim> panel) {
    return panelroutine::show(std::move(panel), isGamePaused ? kPanelInWaitPaused : kPanelInWait);
}

Routine GameManager2::PanelAnimatorOut(Ref<PanelAnim> panel) {
    return panelroutine::hide(std::move(panel), isGamePaused ? kPanelOutWaitPaused : kPanelOutWait);
}
