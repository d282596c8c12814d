/*
 * Carries a rewarded video from request to payout. ShowAd arms the shared flag and starts a video
 * on one of two networks. The outcome comes back later, through the reward event that
 * RegisterEvents hooked up or through the result callback passed to show(), and both paths end in
 * GrantPendingReward. That is where the stored name is read, so the caller must write it before
 * the video ends and leave it alone until then.
 */
#include "game/ads/rewarded_video_manager.h"

#include "engine/core/log.h"
#include "game/ads/ads_controller.h"
#include "game/ads/ads_starter.h"
#include "game/ads/dozen_video_manager.h"
#include "game/ads/reward_effects.h"
#include "game/progress/save_keys.h"
#include "platform/pref_store.h"

void RewardedVideoManager::onCreate() {
    Instance = this;
}

void RewardedVideoManager::onStart() {
    // The flag belongs to the whole run, not to this object, so a starting manager also drops a
    // request that an earlier one left armed.
    isRewarded = false;
    RegisterEvents();
}

void RewardedVideoManager::RegisterEvents() {
    AdsStarter* s = AdsStarter::Instance.get();
    if (!s || !s->rewardBasedVideo) {
        // Before InitAds (no consent yet) there is no video object to listen to.
        engine::Log::warning(
            "RewardedVideoManager: the ad networks are not started; no rewarded videos here");
        return;
    }
    // Handlers are tied to this manager: they go when it goes, never into a freed object.
    platform::RewardBasedVideoAd& v = *s->rewardBasedVideo;
    v.onAdLoaded().add(*this, [this] { HandleRewardBasedVideoLoaded(); });
    v.onAdFailedToLoad().add(
        *this, [this](const platform::AdFailedToLoadEventArgs& a) { HandleRewardBasedVideoFailedToLoad(a); });
    v.onAdOpening().add(*this, [this] { HandleRewardBasedVideoOpened(); });
    v.onAdStarted().add(*this, [this] { HandleRewardBasedVideoStarted(); });
    v.onAdRewarded().add(*this, [this](const platform::Reward& r) { HandleRewardBasedVideoRewarded(r); });
    v.onAdClosed().add(*this, [this] { HandleRewardBasedVideoClosed(); });
    v.onAdLeavingApplication().add(*this, [this] { HandleRewardBasedVideoLeftApplication(); });
}

void RewardedVideoManager::ShowAd() {
    // Armed before show(), so that a result arriving at any later moment finds the request in
    // place.
    isRewarded = true;
    AdsStarter* s = AdsStarter::Instance.get();
    if (!s) return;
    auto content = AdsController::showableContent(s->orvexRewardedID);
    if (s->rewardBasedVideo && s->rewardBasedVideo->isLoaded()) {
        s->rewardBasedVideo->show();
    } else if (content) {
        // The callback can outlive this manager, so it holds a Ref and tests it before use.
        // Granting is static and needs no manager, which is why a finished video can still pay
        // without one.
        content->show([self = engine::Ref<RewardedVideoManager>(this)](platform::ShowResult r) {
            if (self)
                self->HandleShowResult(r);
            else if (r == platform::ShowResult::Finished)
                GrantPendingReward(); // the scene that asked went away; the video was still watched
        });
    }
    // Nothing to show: the flag stays armed for the next reward event.
}

// Only Finished leads to a grant; a failed or skipped video just leaves a log line.
void RewardedVideoManager::HandleShowResult(platform::ShowResult result) {
    switch (result) {
    case platform::ShowResult::Failed:
        engine::Log::error("Video failed to show");
        break;
    case platform::ShowResult::Skipped:
        engine::Log::warning("The player skipped the video - DO NOT REWARD!");
        break;
    case platform::ShowResult::Finished:
        GrantPendingReward();
        break;
    }
}

// These events are subscribed to but need no action: the reward hangs on the rewarded event alone.
void RewardedVideoManager::HandleRewardBasedVideoLoaded() {}
void RewardedVideoManager::HandleRewardBasedVideoOpened() {}
void RewardedVideoManager::HandleRewardBasedVideoStarted() {}
void RewardedVideoManager::HandleRewardBasedVideoLeftApplication() {}

void RewardedVideoManager::HandleRewardBasedVideoFailedToLoad(const platform::AdFailedToLoadEventArgs& args) {
    engine::Log::debug("HandleRewardBasedVideoFailedToLoad event received with message: " + args.message);
}

// The SDK's reward type and amount are not ours to trust: the name under "Reward" decides.
void RewardedVideoManager::HandleRewardBasedVideoRewarded(const platform::Reward&) {
    GrantPendingReward();
}

// Closing pays nothing, because it does not tell whether the video was watched to the end. It only
// asks for the next video, so that a later ShowAd can find one loaded.
void RewardedVideoManager::HandleRewardBasedVideoClosed() {
    if (AdsStarter::Instance) AdsStarter::Instance->RequestRewardBasedVideo();
}

void RewardedVideoManager::GrantPendingReward() {
    // Makes a second call harmless. With two managers listening and "Coin" stored, the first call
    // adds 500 coins and clears the flag, and the second returns here.
    if (!isRewarded) return;
    const std::string name = platform::PrefStore::getString(SaveKeys::Reward);
    if (name == "SkipMain")
        RewardEffects::skipMain();
    else if (name == "SkipGame")
        RewardEffects::skipGame();
    else if (name == "Coin")
        RewardEffects::addCoins(coinReward);
    else if (name == "DoubleComplete")
        RewardEffects::doubleComplete();
    else if (name == "DoubleFail")
        RewardEffects::doubleFail();
    else if (name == "Car")
        RewardEffects::unlockCar();
    else if (name == "Dozen")
        RewardEffects::dozen();
    // Cleared even when the name matched nothing, so an empty or unknown name uses up the request
    // without a reward.
    isRewarded = false;
}
