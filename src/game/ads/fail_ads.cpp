/*
 * On each enable, the object's own name picks the branch; the three known panels make the same ads
 * call, and another name does nothing.
 */
#include "game/ads/fail_ads.h"

#include "engine/core/game_object.h"
#include "game/ads/ads_controller.h"
#include "game/progress/save_keys.h"
#include "platform/analytics.h"
#include "platform/pref_store.h"

void FailAds::onEnable() {
    const std::string& name = gameObject().name;
    AdsController* ads = AdsController::Instance.get();
    if (name == "FailPanel") {
        // Outside the null check, so the level event goes out even without an AdsController.
        platform::Analytics::levelFail(platform::PrefStore::getInt(SaveKeys::Level));
        if (ads) ads->FailPauseCompleteAds();
    } else if (name == "CompletePanel") {
        platform::Analytics::levelComplete(platform::PrefStore::getInt(SaveKeys::Level));
        if (ads) ads->FailPauseCompleteAds();
    } else if (name == "PausePanel") {
        if (ads) ads->FailPauseCompleteAds();
    }
}
