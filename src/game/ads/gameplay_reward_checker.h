#pragma once
// The in-level offer: once the second network has a rewarded video ready, and 20 s after
// that, a small panel pops up with a splash and an amount counting up from 0; tapping it
// plays the video, and a video watched to the end pays the amount shown (once); 10 to 14 s
// later it goes away. One offer per load of the level scene.
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/render/particle_system.h"
#include "engine/ui/text.h"

#include <vector>

class GamePlayRewardChecker : public engine::Cloneable<GamePlayRewardChecker> {
public:
    static inline engine::Ref<GamePlayRewardChecker> Instance;
    engine::Ref<engine::GameObject> rewardPanel;
    engine::Ref<engine::Text> rewardValue;
    engine::Ref<engine::ParticleSystem> rewardSplash;
    std::vector<int> rewardList;
    static inline int rewardAmount = 0;

    static constexpr double offerDelay = 20.0; // scaled seconds after the video is ready
    static constexpr int shownMin = 10, shownMax = 14;
    static constexpr double countDuration = 2.0;

    engine::Routine CheckIfRewardedIsReady();
    engine::Routine CountTo(int startValue, int target, engine::Ref<engine::Text> valueIndicator);
    void Rewarded();
    void Deactivaor();
    // The second network's rewarded video has ended: watched to the end, a video started
    // from this offer pays `rewardAmount` once; skipped or failed, it pays nothing.
    void VideoEnded(bool finished);

    void onStart() override;

private:
    bool offered_ = false, watching_ = false, paid_ = false;
};
