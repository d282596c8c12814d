#pragma once
// A ghost's ride as poses: for every game frame of a re-simulated ride, the world pose of
// every drawn part of the bike and rider (in the order the bike template lists its mesh
// renderers), and the ride times at which it passed each checkpoint and the finish. A ghost
// is drawn from this alone, so it has no physics at all.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace replay {

struct PartPose {
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
};

struct PoseTrack {
    std::string bike;              // the bike template the parts come from
    std::size_t parts = 0;         // parts per frame
    std::vector<glm::vec3> scales; // world scale of each part (they never change in a ride)
    std::vector<double> times;     // ride seconds of each frame, rising
    std::vector<PartPose> poses;   // frames x parts
    std::vector<double> checkpointSeconds;
    std::optional<double> finishSeconds;

    std::size_t frames() const { return times.size(); }
    // The pose of `part` at ride time `t`, between the two frames around it (held at the ends).
    PartPose poseAt(std::size_t part, double t) const;
    // Whether the ride is still going at `t` (after its last frame the ghost is gone).
    bool covers(double t) const { return !times.empty() && t <= times.back() + 1e-9; }

    // Binary file (little-endian floats): a temporary hand-over from the process that
    // re-simulated the ride, written safely (a reader never sees half a file).
    bool save(const std::filesystem::path& path, std::string& error) const;
    static std::optional<PoseTrack> load(const std::filesystem::path& path, std::string& error);
    // Whether the file starts like a pose track (and not like a replay).
    static bool isTrackFile(const std::filesystem::path& path);
};

// Ride time → the signed gap text the HUD shows: "+1.25 s" behind the ghost, "-0.40 s" ahead.
std::string gapText(double playerSeconds, double ghostSeconds);

} // namespace replay
