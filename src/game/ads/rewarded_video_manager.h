#pragma once
// The rewarded-video manager of the menu and level screens. Callers store the reward name
// under "Reward" and ask the manager's Instance, when one exists, to show a video; the
// manager pays the reward once the network reports the video watched to the end.
#include "engine/core/component.h"
#include "engine/core/ref.h"

class RewardedVideoManager : public engine::Cloneable<RewardedVideoManager> {
public:
    static inline engine::Ref<RewardedVideoManager> Instance;

    void onCreate() override { Instance = this; }
    void ShowAd();
};
