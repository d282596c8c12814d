#pragma once
// The main menu's twelve-video offer: one button per step, only the next one pressable; each
// watched video (reward name "Dozen") grants the step's coins or opens a mode, and the
// twelfth closes the offer. Progress is kept under "WatchedVideos".
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/ui/button.h"

#include <vector>

class DozenVideoManager : public engine::Cloneable<DozenVideoManager> {
public:
    static inline engine::Ref<DozenVideoManager> Instance;
    std::vector<engine::Ref<engine::Button>> rewardedVideoButtons;
    static inline int watchedVideos = 0;

    struct Step {
        int coins;    // 0: this step opens a mode instead
        int modeLock; // what it writes under "ModeLock" when coins is 0
        const char* event;
    };
    static constexpr Step steps[12] = {
        {1000, 0, "1stVideoCompleted"},   {2000, 0, "2ndVideoCompleted"},   {3000, 0, "3rdVideoCompleted"},
        {0, 1, "4thVideoCompleted"},      {4000, 0, "5thVideoCompleted"},   {5000, 0, "6thVideoCompleted"},
        {7500, 0, "7thVideoCompleted"},   {10000, 0, "8thVideoCompleted"},  {0, 2, "9thVideoCompleted"},
        {15000, 0, "10thVideoCompleted"}, {20000, 0, "11thVideoCompleted"}, {30000, 0, "12thVideoCompleted"}};

    void ActivateButton();
    void DozenReward();
    void UpdateVideos();
    void OfferIsClosed();

    void onCreate() override;
    void onStart() override;
    // The twelve-video offer is over (its last gift was paid).
    bool isClosed() const;
};
