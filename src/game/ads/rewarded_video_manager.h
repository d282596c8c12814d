#pragma once
// Rewarded videos. A caller writes the reward it wants under "Reward" and calls ShowAd(); the
// manager shows the first network's video if it has one, else the second network's rewarded
// placement, and when the video has been watched to the end reads the name back and grants
// what it stands for. The flag isRewarded is shared by every manager, so one watched video
// pays once however many managers listen.
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "game/ads/ads_run.h"
#include "platform/ad_network_a/ad_network_a.h"
#include "platform/ad_network_b/ad_network_b.h"

#include <string>

class RewardedVideoManager : public engine::Cloneable<RewardedVideoManager> {
public:
    static inline engine::Ref<RewardedVideoManager>& Instance = run::ads.rewardedVideos;
    static inline bool& isRewarded = run::ads.isRewarded;

    // The reward names, in the order they are compared.
    static constexpr const char* rewardNames[] = {"SkipMain",   "SkipGame", "Coin", "DoubleComplete",
                                                  "DoubleFail", "Car",      "Dozen"};
    static constexpr int coinReward = 500;

    void ShowAd();
    void RegisterEvents();
    void HandleShowResult(platform::ShowResult result);
    void HandleRewardBasedVideoLoaded();
    void HandleRewardBasedVideoFailedToLoad(const platform::AdFailedToLoadEventArgs& args);
    void HandleRewardBasedVideoOpened();
    void HandleRewardBasedVideoStarted();
    void HandleRewardBasedVideoRewarded(const platform::Reward& reward);
    void HandleRewardBasedVideoClosed();
    void HandleRewardBasedVideoLeftApplication();

    void onCreate() override;
    void onStart() override;

    // Grants what the name under "Reward" stands for (if the flag is armed) and disarms it.
    static void GrantPendingReward();
};
