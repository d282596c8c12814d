/*
 * Decides from the stored privacy flag whether to ask for consent or move straight on to the main
 * panel and the ads. The two answer handlers write the flag, pass the answer to the ad network as
 * metadata and then change panel or scene. Panel changes run as routines, so the calls that start
 * them return before the animation ends.
 */
#include "game/consent/gdpr_compliance.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/ui/event_system.h"
#include "game/ads/ads_controller.h"
#include "game/ads/ads_starter.h"
#include "game/ads/orvex_banner_ad.h"
#include "game/progress/save_keys.h"
#include "game/scenes/build_list.h"
#include "game/ui/panel_routines.h"
#include "platform/ad_network_b/ad_network_b.h"
#include "platform/os.h"
#include "platform/pref_store.h"

// The panel waits count scaled seconds, so a time scale left at zero would hold the panels in
// mid-change.
void GDPRCompliance::onCreate() {
    // Whatever the game was doing when it left (a paused level), the first scene runs at speed.
    engine::Time::setTimeScale(1.0f);
    Instance = this;
    engine::dontDestroyOnLoad(gameObject());
    if (!engine::findObjectOfType<engine::EventSystem>(true))
        engine::createObject("EventSystem").addComponent<engine::EventSystem>();
}

void GDPRCompliance::onStart() {
    FirstRun();
}

void GDPRCompliance::FirstRun() {
    // Only a stored 1 is consent; anything else (an edited or damaged save) asks again.
    if (platform::PrefStore::getInt(SaveKeys::Privacy) == 1)
        Loading();
    else
        startRoutine(PanelAnimatorIn(gdprPanel));
}

// The consent metadata is set before Loading because Loading starts the ads.
void GDPRCompliance::ConsentGiven() {
    platform::PrefStore::setInt(SaveKeys::Privacy, 1);
    OrvexGDPRCompliance();
    Loading();
}

// The 0 is stored before the scene reloads, since FirstRun reads it there to decide whether to
// ask.
void GDPRCompliance::ConsentWithDrawn() {
    platform::PrefStore::setInt(SaveKeys::Privacy, 0);
    // No banner outlives the consent it was shown under.
    if (AdsController* ads = AdsController::Instance.get()) {
        ads->HideSmallBanner();
        ads->HideMediumBanner();
        ads->HideLargeBanner();
    }
    if (OrvexBannerAd::Instance) OrvexBannerAd::Instance->HideOrvexBanner();
    OrvexConsentWithDrawn();
    engine::SceneManager::loadScene(scenes::kFirstScene);
}

// Both routines run side by side: the main panel plays in after 0.5 s while the consent panel is
// deactivated only after 1.0 s, so they overlap for about half a second.
void GDPRCompliance::Loading() {
    startRoutine(PanelAnimatorOut(gdprPanel));
    startRoutine(PanelAnimatorIn(mainPanel));
    if (AdsStarter::Instance) AdsStarter::Instance->InitAds();
}

void GDPRCompliance::OrvexGDPRCompliance() {
    platform::MetaData gdpr("gdpr");
    gdpr.set("consent", "true");
    platform::AdNetworkB::setMetaData(gdpr);
}

void GDPRCompliance::OrvexConsentWithDrawn() {
    platform::MetaData gdpr("gdpr");
    gdpr.set("consent", "false");
    platform::AdNetworkB::setMetaData(gdpr);
}

void GDPRCompliance::PanelAnimIn(engine::Ref<PanelAnim> panel) {
    startRoutine(PanelAnimatorIn(panel));
}

void GDPRCompliance::PanelAnimOut(engine::Ref<PanelAnim> panel) {
    startRoutine(PanelAnimatorOut(panel));
}

engine::Routine GDPRCompliance::PanelAnimatorIn(engine::Ref<PanelAnim> panel) {
    return panelroutine::show(std::move(panel), panelInWait);
}

engine::Routine GDPRCompliance::PanelAnimatorOut(engine::Ref<PanelAnim> panel) {
    return panelroutine::hide(std::move(panel), panelOutWait);
}

void GDPRCompliance::OpenURL(const std::string& url) {
    platform::Os::openAddress(url);
}
