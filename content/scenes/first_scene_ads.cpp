/*
 * Creates the advertising objects and the main panel of the first scene. buildAdObjects puts the
 * fallback ids on AdsStarter and adds AdsController on an object of its own. buildMainPanel gives
 * the consent controller a panel that stays hidden until it is wanted, then connects a
 * LoadingScene to the bar and percentage it drives, and an OfflineAdDealer to the house ads. The
 * two buttons reach the dealer through a Ref, while the full-screen ads hang from the canvas
 * beside the panel, not inside it.
 */
#include "content/scenes/first_scene_ads.h"
#include "content/scenes/level_ui.h"
#include "engine/core/engine.h"
#include "engine/ui/slider.h"
#include "game/ads/ads_controller.h"
#include "game/ads/ads_starter.h"
#include "game/ads/offline_ad_dealer.h"
#include "game/consent/gdpr_compliance.h"
#include "game/scenes/build_list.h"
#include "game/scenes/loading_scene.h"

using namespace engine;
using namespace levelui;

namespace firstscene {

// Our release ids. Remote settings override each of them; the second network's placements
// are named for their kind ("rewardedVideo" is rewarded, "video" a video interstitial).
void buildAdObjects() {
    auto& ads = createObject("AdsStarter").addComponent<AdsStarter>();
    ads.default_kelvoAppID = "kv-app~flipride-7415";
    ads.default_orvexAppID = "3512807";
    ads.default_kelvoTestMode = false;
    ads.default_orvexTestMode = false;
    ads.default_usingOrvexBanner = false;
    ads.default_smallBannerID = "flipride/banner-small";
    ads.default_mediumBannerID = "flipride/banner-medium";
    ads.default_largeBannerID = "flipride/banner-large";
    ads.default_orvexBannerID = "banner";
    ads.default_imageInterID = "flipride/interstitial-image";
    ads.default_orvexImageID = "interstitial";
    ads.default_videoInterID = "flipride/interstitial-video";
    ads.default_orvexVideoID = "video";
    ads.default_KelvoRewardedID = "flipride/rewarded-video";
    ads.default_orvexRewardedID = "rewardedVideo";
    ads.default_smallBannerPosition = platform::AdPosition::Bottom;
    ads.default_mediumBannerPosition = platform::AdPosition::Bottom;
    ads.default_largeBannerPosition = platform::AdPosition::Center;
    createObject("AdsController").addComponent<AdsController>();
}

namespace {

// A full-screen house ad: a prepared panel for one of our other games.
GameObject& houseAd(Transform& canvas, const std::string& name, const std::string& game,
                    const std::string& line, glm::vec4 colour) {
    GameObject& root = createObject(name, &canvas);
    root.addComponent<RectTransform>().stretch();
    // Each colour channel drops to 35% while alpha stays 1: a channel of 0.8 becomes 0.28. The
    // background is opaque, and the game's name stands out on it in the full colour.
    root.addComponent<Image>().color = {colour.r * 0.35f, colour.g * 0.35f, colour.b * 0.35f, 1.0f};
    labelAt("Tag", root.transform(), {0.5f, 1.0f}, {0, -60}, {600, 40}, "FROM THE MAKERS OF FLIPRIDE", 24,
            true, colours::soft);
    labelAt("Game", root.transform(), {0.5f, 0.5f}, {0, 60}, {1000, 110}, game, 84, true, colour);
    labelAt("Line", root.transform(), {0.5f, 0.5f}, {0, -40}, {1000, 50}, line, 30, false, colours::white);
    root.setActive(false);
    return root;
}

} // namespace

void buildMainPanel(Transform& canvas, GDPRCompliance& gdpr) {
    GameObject& main = createObject("MainPanel", &canvas);
    main.addComponent<RectTransform>().stretch();
    auto& fade = main.addComponent<PanelAnim>();
    fade.fade = true;
    fade.duration = 0.4f;
    // This is the link by which the consent controller reaches the panel; without it the panel
    // built here would stay hidden after the player agrees.
    gdpr.mainPanel = &fade;

    // The first loading screen: the menu loads behind it.
    GameObject& loading = element("LoadingScreen", main.transform(), {0.5f, 0.5f}, {0, -40}, {760, 200});
    box(loading, colours::card, 26.0f);
    auto& caption =
        labelAt("Caption", loading.transform(), {0.5f, 1.0f}, {0, -44}, {600, 44}, "Loading", 30, true);
    (void)caption;
    GameObject& barObj = element("Bar", loading.transform(), {0.5f, 0.5f}, {0, -10}, {620, 26});
    box(barObj, colours::chip, 13.0f);
    GameObject& fill = createObject("Fill", &barObj.transform());
    // Stretched over the whole bar to begin with; the slider takes this rect as its fillRect and
    // sizes it to the progress.
    fill.addComponent<RectTransform>().stretch();
    box(fill, colours::gold, 13.0f).raycastTarget = false;
    auto& slider = barObj.addComponent<Slider>();
    slider.fillRect = fill.getComponent<RectTransform>();
    // The bar only reports progress, so the player must not be able to drag it.
    slider.interactable = false;
    auto& percent =
        labelAt("Percent", loading.transform(), {0.5f, 0.0f}, {0, 40}, {300, 40}, "00%", 28, true);
    // The loader needs all three fields: the scene to load, and the slider and text where it shows
    // how far the load has come. Both widgets are therefore built before it.
    auto& loader = loading.addComponent<LoadingScene>();
    loader.whichScene = scenes::kMainMenu;
    loader.loadingSlider = &slider;
    loader.progressText = &percent;

    // House ads: an icon for one of our other games, and full-screen panels it can open.
    auto& dealer = main.addComponent<OfflineAdDealer>();
    dealer.adTime = 4.0f;
    // The panels are made here, already hidden, and the dealer gets their addresses. As children
    // of the canvas they cover the full screen and take no part in the main panel's fade.
    dealer.fullScreenAds = {&houseAd(canvas, "HouseAdPeaks", "PEAK RUNNER",
                                     "Race down the mountain. Free on the store.", colours::blue),
                            &houseAd(canvas, "HouseAdHarbour", "HARBOUR HAUL",
                                     "Stack the containers, beat the tide.", colours::orange)};
    dealer.iconAds = {{Image::Shape::Icon, Image::Icon::Star, colours::gold},
                      {Image::Shape::Icon, Image::Icon::Play, colours::orange}};
    // Two links for the two icons above; a game added to one list needs its entry in the other.
    dealer.iconAdLinks = {"https://flipride.example/games/peak-runner",
                          "https://flipride.example/games/harbour-haul"};
    GameObject& iconObj = element("IconAd", main.transform(), {1.0f, 0.0f}, {-110, 150}, {110, 110});
    box(iconObj, colours::card, 24.0f);
    GameObject& picture = element("Picture", iconObj.transform(), {0.5f, 0.5f}, {0, 0}, {70, 70});
    // The dealer shows its icon ads in this Image, so the gold colour set here is just a starting
    // value.
    dealer.iconAdsPlace = &box(picture, colours::gold, 0.0f);
    // Lets a click on the picture through to the card behind it, which carries the Button.
    dealer.iconAdsPlace->raycastTarget = false;
    // Shared by both click handlers, which test it first because they may run after the dealer is
    // gone.
    Ref<OfflineAdDealer> d = &dealer;
    iconObj.addComponent<Button>().onClick.addListener([d] {
        if (d) d->OnClickOnIconAd();
    });
    // Our other games, full screen for a few seconds.
    button("MoreGames", main.transform(), {1.0f, 0.0f}, {-110, 64}, {180, 46}, "More games", colours::grey,
           [d] {
               if (d) d->ShowFullScreenAd();
           });
    // Comes last, once everything is wired, so that the panel and the loader inside it wait until
    // the panel is shown.
    main.setActive(false);
}

} // namespace firstscene
