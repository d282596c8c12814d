/*
 * Stores the reward name, then waits in a routine and shows the video through the ads controller's
 * content lookup.
 */
#include "game/ads/orvex_rewarded.h"

#include "game/ads/ads_controller.h"
#include "game/ads/ads_starter.h"
#include "game/progress/save_keys.h"
#include "platform/pref_store.h"

namespace {
std::string rewardedPlacement() {
    return AdsStarter::Instance ? AdsStarter::Instance->orvexRewardedID : std::string();
}
} // namespace

void OrvexRewarded::ShowAd(const std::string& reward) {
    platform::PrefStore::setString(SaveKeys::Reward, reward);
    startRoutine(WaitForAd());
}

engine::Routine OrvexRewarded::WaitForAd() {
    co_await engine::wait::until([] { return platform::AdNetworkB::isReady(rewardedPlacement()); });
    // Without content the routine simply ends, with no second try.
    if (auto content = AdsController::showableContent(rewardedPlacement()))
        content->show([self = engine::Ref<OrvexRewarded>(this)](platform::ShowResult r) {
            if (self) self->AdFinished(r);
        });
}

void OrvexRewarded::AdFinished(platform::ShowResult) {}
