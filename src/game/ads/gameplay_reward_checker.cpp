/*
 * Runs one timed offer from scene start: a routine draws the amount, waits for a ready video,
 * shows the panel and later hides it. A tap goes through Rewarded to the ads controller, and the
 * result comes back through VideoEnded, which pays. Three flags link these steps: the offer is
 * open, a video was started from it, and it has paid.
 */
#include "game/ads/gameplay_reward_checker.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "game/ads/ads_controller.h"
#include "game/ads/ads_starter.h"
#include "game/ads/reward_effects.h"
#include "platform/ad_network_b/ad_network_b.h"

namespace {
bool rewardedReady() {
    return AdsStarter::Instance && platform::AdNetworkB::isReady(AdsStarter::Instance->orvexRewardedID);
}
} // namespace

void GamePlayRewardChecker::onStart() {
    Instance = this;
    if (rewardPanel) rewardPanel->setActive(false);
    if (rewardSplash) rewardSplash->gameObject().setActive(false);
    startRoutine(CheckIfRewardedIsReady());
}

engine::Routine GamePlayRewardChecker::CheckIfRewardedIsReady() {
    engine::Log::debug("RewardCheckStarted");
    if (rewardList.empty()) co_return; // nothing to offer: the content gave no amounts
    // Drawn before the wait, so the amount is fixed by the time the panel opens and the same
    // number is counted up and paid.
    rewardAmount = rewardList[std::size_t(engine::Random::range(0, int(rewardList.size())))];
    engine::Log::debug(rewardedReady() ? "true" : "false");
    co_await engine::wait::until([] { return rewardedReady(); });
    engine::Log::debug("true");
    co_await engine::wait::seconds(offerDelay);
    engine::Log::debug("waitEnded");
    offered_ = true;
    if (rewardPanel) rewardPanel->setActive(true);
    if (rewardSplash) {
        rewardSplash->gameObject().setActive(true);
        rewardSplash->play();
    }
    // Runs beside this routine, so the two seconds of counting are part of the time the panel
    // stays up.
    startRoutine(CountTo(0, rewardAmount, rewardValue));
    // The upper bound is exclusive, hence the + 1.
    co_await engine::wait::seconds(double(engine::Random::range(shownMin, shownMax + 1)));
    Deactivaor();
    offered_ = false; // a video already started may still finish and pay
}

engine::Routine GamePlayRewardChecker::CountTo(int startValue, int target,
                                               engine::Ref<engine::Text> valueIndicator) {
    double elapsed = 0.0;
    while (elapsed < countDuration) {
        const double t = elapsed / countDuration;
        // With a target of 500, half a second in gives t = 0.25 and shows 125.
        if (valueIndicator)
            valueIndicator->setText(std::to_string(int(startValue + (target - startValue) * t)));
        co_await engine::wait::frame();
        elapsed += engine::Time::deltaTime();
    }
    // The loop ends before t reaches 1, so the exact target is written here.
    if (valueIndicator) valueIndicator->setText(std::to_string(target));
}

void GamePlayRewardChecker::Rewarded() {
    // Only the offer on screen, and only until it has paid.
    if (!offered_ || paid_) return;
    watching_ = true;
    if (AdsController::Instance) AdsController::Instance->ShowOrvexRewardedVideo();
}

void GamePlayRewardChecker::VideoEnded(bool finished) {
    // Read and cleared first, so one tap covers one result and a video started elsewhere pays
    // nothing here. A skipped video leaves paid_ false.
    const bool ours = watching_;
    watching_ = false;
    if (!ours || !finished || paid_) return;
    paid_ = true;
    RewardEffects::addCoins(rewardAmount);
    Deactivaor();
}

void GamePlayRewardChecker::Deactivaor() {
    if (rewardPanel) rewardPanel->setActive(false);
    if (rewardSplash) {
        rewardSplash->stop();
        rewardSplash->gameObject().setActive(false);
    }
}
