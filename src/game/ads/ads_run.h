#pragma once
// The ads' class-wide state in one place: the single ad components and the reward figures.
// AdsStarter::Instance, RewardedVideoManager::isRewarded and the rest are references into
// this object.
#include "engine/core/ref.h"

class AdsStarter;
class AdsController;
class GamePlayRewardChecker;
class OrvexBannerAd;
class RewardedVideoManager;
class DozenVideoManager;
class OfflineAdDealer;

struct AdsRun {
    engine::Ref<AdsStarter> starter;
    engine::Ref<AdsController> controller;
    engine::Ref<GamePlayRewardChecker> rewardChecker;
    int rewardAmount = 0;
    engine::Ref<OrvexBannerAd> banner;
    engine::Ref<RewardedVideoManager> rewardedVideos;
    bool isRewarded = false;
    engine::Ref<DozenVideoManager> dozenVideos;
    int watchedVideos = 0;
    engine::Ref<OfflineAdDealer> offlineDealer;

    // Back to the values of a fresh run.
    void reset() { *this = AdsRun{}; }
};

namespace run {
inline AdsRun ads;
} // namespace run
