#pragma once
// Waits, with no time limit, for the second network's rewarded placement to be ready, then
// shows it. Its finish callback ignores the result: a video shown this way grants nothing.
#include "engine/core/component.h"
#include "engine/core/routine.h"
#include "platform/ad_network_b/ad_network_b.h"

#include <string>

class OrvexRewarded : public engine::Cloneable<OrvexRewarded> {
public:
    void ShowAd(const std::string& reward);
    engine::Routine WaitForAd();
    void AdFinished(platform::ShowResult result);
};
