// Until the ad networks are wired to these components no video or interstitial can be
// shown: a request says so in the log and pays nothing, the way a failed show does.
#include "engine/core/log.h"
#include "game/ads/ads_controller.h"
#include "game/ads/rewarded_video_manager.h"
#include "game/consent/gdpr_compliance.h"

void RewardedVideoManager::ShowAd() {
    engine::Log::info("Video failed to show");
}

void AdsController::FailPauseCompleteAds() {
    engine::Log::info("Inter is not Ready");
}

void AdsController::ShowLoadingAds() {
    engine::Log::info("Inter is not Ready");
}

// No consent controller is placed in any scene yet, so the menu never reaches this.
void GDPRCompliance::ConsentWithDrawn() {
    engine::Log::info("Consent withdrawal is not wired yet");
}
