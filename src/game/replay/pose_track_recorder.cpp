// --pose-track FILE: writes the poses of this run's ride to FILE when the run ends. The game
// runs itself with it (headless, --replay, a throwaway save folder) to turn a ghost's replay
// into what the ghost is drawn from.
#include "engine/core/engine.h"
#include "engine/core/launch.h"
#include "engine/core/log.h"
#include "game/replay/pose_track.h"
#include "game/replay/ride_clock.h"

using namespace engine;

namespace {

std::string g_path; // set by the option; empty: nothing is recorded

class PoseTrackRecorder : public Subsystem {
public:
    void lateUpdate() override {
        if (g_path.empty() || !clock_.tick()) return;
        std::vector<MeshRenderer*> parts = replay::bikeParts(*clock_.bike());
        if (track_.times.empty()) {
            track_.bike = clock_.bike()->name;
            // A copy's name is its template's followed by "(Clone)".
            if (const auto at = track_.bike.rfind("(Clone)"); at != std::string::npos) track_.bike.resize(at);
            track_.parts = parts.size();
            for (auto* p : parts)
                track_.scales.push_back(p->transform().lossyScale());
        }
        if (parts.size() != track_.parts) return; // not this bike's tree
        track_.times.push_back(clock_.seconds());
        for (auto* p : parts)
            track_.poses.push_back({p->transform().position(), p->transform().rotation()});
        if (clock_.newCheckpoint()) track_.checkpointSeconds.push_back(clock_.seconds());
        if (clock_.finishedNow()) track_.finishSeconds = clock_.seconds();
    }
    void shutdown() override {
        if (g_path.empty()) return;
        std::string error;
        if (!track_.save(g_path, error)) Log::error(error);
    }

private:
    replay::RideClock clock_;
    replay::PoseTrack track_;
};

SubsystemRegistration g_recorder{"pose track", SubsystemOrder::PoseTrack,
                                 [](Engine&) { return std::make_unique<PoseTrackRecorder>(); }};

const OptionRegistration g_option{
    {"--pose-track", "FILE", "write the poses of this run's ride to FILE (the game uses it for ghosts)",
     [](const std::string& v) {
         return v.empty() ? std::string("--pose-track wants a file name") : std::string();
     }}};

const StartupRegistration g_step{{"pose track", 55, [](Engine&, const LaunchOptions& o) {
                                      g_path = o.get("--pose-track");
                                      return true;
                                  }}};

} // namespace
