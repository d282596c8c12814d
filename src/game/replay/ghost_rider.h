#pragma once
// A ghost: a see-through copy of a bike and its rider that rides a recorded ride beside the
// player. It is drawn from a pose track alone: its parts carry a mesh renderer and nothing
// else (no rigid body, no collider), so it cannot touch the player, a prop or a trigger.
// At each checkpoint and at the finish the HUD's "GhostGap" text shows the player's time
// against the ghost's.
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/ui/text.h"
#include "game/replay/pose_track.h"
#include "game/replay/ride_clock.h"

#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class GhostRider : public engine::Cloneable<GhostRider> {
public:
    static constexpr float kAlpha = 0.38f;
    // The ghost rides a little further from the camera than the player, so both stay readable
    // when they are level.
    static constexpr float kBeside = 1.1f;
    static constexpr double kGapShownSeconds = 3.0; // a checkpoint gap; the finish gap stays

    // The ride to show; set before the first frame, or later (a track made in the background).
    std::shared_ptr<const replay::PoseTrack> track;
    engine::Ref<engine::Text> gapLabel;

    // A track still being made (a window does not wait for it), and what to do once it is.
    struct Made {
        std::shared_ptr<const replay::PoseTrack> track;
        std::string error;
    };
    std::shared_future<Made> pending;
    std::function<void(GhostRider&, const Made&)> onReady;

    // What the ghost of the latest ride did, for the report: player minus ghost, seconds.
    struct Gaps {
        std::vector<double> checkpoints;
        std::optional<double> finish;
    };
    static inline Gaps lastRide;

    void onLateUpdate() override;
    void onDestroy() override;

private:
    void buildParts();
    void showGap(const std::string& caption, double player, double ghost);

    replay::RideClock clock_;
    std::vector<engine::Ref<engine::GameObject>> parts_;
    bool built_ = false, started_ = false;
    double gapUntil_ = -1.0;
};
