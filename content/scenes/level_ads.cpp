#include "content/scenes/level_ads.h"
#include "content/scenes/level_ui.h"
#include "engine/core/engine.h"
#include "engine/render/particle_system.h"
#include "game/ads/ads_controller.h"
#include "game/ads/fail_ads.h"
#include "game/ads/gameplay_reward_checker.h"
#include "game/ads/orvex_banner_ad.h"
#include "game/ads/rewarded_video_manager.h"

using namespace engine;
using namespace levelui;

namespace {

// The first network's small banner stays up through the level: the HUD, the touch controls
// and the result panels are laid out in the band it leaves free.
// The second network's banner loads (hidden) as the level starts: its show routine polls on
// scaled time, which all but stops while paused, so it must be ready before the pause.
class LevelBanners : public Cloneable<LevelBanners> {
public:
    Ref<OrvexBannerAd> banner;
    void onStart() override {
        if (banner) banner->StartBannerAd();
    }
};

// While the pause panel is open the second network's banner sits below its card.
class PauseBanners : public Cloneable<PauseBanners> {
public:
    Ref<OrvexBannerAd> banner;
    void onEnable() override {
        if (banner) banner->ShowOrvexBannerAd();
    }
    void onDisable() override {
        if (banner) banner->HideOrvexBanner();
    }
};

void offerPanel(Transform& canvas, Transform& camera) {
    GameObject& panel = element("RewardPanel", canvas, {1.0f, 0.5f}, {-150, 60}, {250, 150});
    box(panel, colours::card, 22.0f);
    labelAt("Title", panel.transform(), {0.5f, 1.0f}, {0, -28}, {230, 32}, "FREE COINS", 24, true,
            colours::gold);
    auto& value = labelAt("Value", panel.transform(), {0.5f, 0.5f}, {14, -2}, {160, 46}, "0", 38, true);
    coinIcon(panel.transform(), {0.5f, 0.5f}, {-70, -2}, 30);
    labelAt("Hint", panel.transform(), {0.5f, 0.0f}, {0, 26}, {230, 28}, "watch a video", 20, false,
            colours::soft);

    // The splash bursts in front of the camera, on the offer's side of the view.
    GameObject& splashObj = createObject("RewardSplash", &camera);
    splashObj.transform().setLocalPosition({2.4f, 0.6f, 6.0f});
    auto& splash = splashObj.addComponent<ParticleSystem>();
    splash.loop = false;
    splash.duration = 0.6f;
    splash.rateOverTime = 0.0f;
    splash.bursts.push_back({0.0f, 40});
    splash.shape = EmitShape::Sphere;
    splash.startSpeed = {2.0f, 4.0f};
    splash.startSize = {0.08f, 0.16f};
    splash.startLifetime = {0.5f, 0.9f};
    splash.startColor = colours::gold;
    splash.startColor2 = colours::orange;
    splash.additive = true;

    GameObject& checkerObj = createObject("GamePlayRewardChecker");
    auto& checker = checkerObj.addComponent<GamePlayRewardChecker>();
    checker.rewardPanel = &panel;
    checker.rewardValue = &value;
    checker.rewardSplash = &splash;
    checker.rewardList = {100, 150, 200, 250, 300};
    Ref<GamePlayRewardChecker> c = &checker;
    panel.addComponent<Button>().onClick.addListener([c] {
        if (c) c->Rewarded();
    });
    panel.setActive(false);
    splashObj.setActive(false);
}

} // namespace

namespace levelads {

void build(Transform& canvas, Transform& camera) {
    createObject("RewardedVideoManager").addComponent<RewardedVideoManager>();
    for (const char* name : {"CompletePanel", "FailPanel", "PausePanel"})
        if (GameObject* p = findByPath(name, true)) p->addComponent<FailAds>();
    auto& banner = createObject("OrvexBannerAd").addComponent<OrvexBannerAd>();
    banner.gameObject().addComponent<LevelBanners>().banner = &banner;
    if (GameObject* pause = findByPath("PausePanel", true))
        pause->addComponent<PauseBanners>().banner = &banner;
    offerPanel(canvas, camera);
}

} // namespace levelads
