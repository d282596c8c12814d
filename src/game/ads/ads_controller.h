#pragma once
// The ad facade. The level scene asks it for an interstitial on pause, completion and
// failure, and every loading screen on its way in, through its Instance, when one exists;
// the first instance created is kept.
#include "engine/core/component.h"
#include "engine/core/ref.h"

class AdsController : public engine::Cloneable<AdsController> {
public:
    static inline engine::Ref<AdsController> Instance;

    void onCreate() override {
        if (!Instance) Instance = this;
    }
    void FailPauseCompleteAds();
    void ShowLoadingAds();
};
