// Until the ad networks are wired to these components no video or interstitial can be
// shown: a request says so in the log and pays nothing, the way a failed show does.
#include "engine/core/log.h"
#include "game/ads/ads_controller.h"
#include "game/ads/rewarded_video_manager.h"

void RewardedVideoManager::ShowAd() {
    engine::Log::info("Video failed to show");
}

void AdsController::FailPauseCompleteAds() {
    engine::Log::info("Inter is not Ready");
}

void AdsController::ShowLoadingAds() {
    engine::Log::info("Inter is not Ready");
}
