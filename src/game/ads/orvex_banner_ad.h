#pragma once
// The second network's banner, at the bottom centre once the network has it ready. The show
// routine polls every half second, with no limit; each call starts its own routine.
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "game/ads/ads_run.h"

class OrvexBannerAd : public engine::Cloneable<OrvexBannerAd> {
public:
    static inline engine::Ref<OrvexBannerAd>& Instance = run::ads.banner;
    static constexpr double pollSeconds = 0.5;

    void StartBannerAd();
    void LoadOrvexBannerAd();
    void ShowOrvexBannerAd();
    engine::Routine ShowOrvexBanner();
    void HideOrvexBanner();
    void DestroyOrvexBanner();

    void onCreate() override;
};
