#pragma once
// Put on a panel: when the panel opens, its name decides whether the facade's pause, complete
// or fail interstitial runs ("FailPanel" and "CompletePanel" also send the standard level
// event). Names are compared exactly.
#include "engine/core/component.h"

class FailAds : public engine::Cloneable<FailAds> {
public:
    void onEnable() override;
};
