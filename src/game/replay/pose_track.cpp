/*
 * Looks up a ghost's pose at a moment of its ride, and turns a whole track into one binary file
 * and back. save() and load() mirror each other: the fields carry no tags, so their order and
 * widths must agree, and load() takes only files with its own kVersion. load() checks the sizes it
 * reads against the bytes left before it allocates for them. poseAt() relies on times that never
 * fall and on poses stored frame after frame.
 */
#include "game/replay/pose_track.h"

#include "platform/safe_file.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>

namespace replay {

namespace {

constexpr char kMagic[4] = {'F', 'R', 'P', 'T'};
constexpr std::uint32_t kVersion = 1;
constexpr std::uint64_t kMaxFrames = 10'000'000, kMaxParts = 4096;

class Writer {
public:
    std::string bytes;
    template <class T> void put(T v) {
        char b[sizeof(T)];
        std::memcpy(b, &v, sizeof(T)); // the game only builds for little-endian machines
        bytes.append(b, sizeof(T));
    }
    void vec(const glm::vec3& v) { put(v.x), put(v.y), put(v.z); }
};

// Keeps a reference, so the string must outlive the reader. at_ never passes the end, so the
// subtraction from the size cannot wrap; a get() that would run over moves nothing and leaves its
// target as it was.
class Reader {
public:
    explicit Reader(const std::string& s) : s_(s) {}
    template <class T> bool get(T& v) {
        if (s_.size() - at_ < sizeof(T)) return false;
        std::memcpy(&v, s_.data() + at_, sizeof(T));
        at_ += sizeof(T);
        return true;
    }
    bool vec(glm::vec3& v) { return get(v.x) && get(v.y) && get(v.z); }
    std::size_t left() const { return s_.size() - at_; }
    void skip(std::size_t n) { at_ += std::min(n, left()); }

private:
    const std::string& s_;
    std::size_t at_ = 0;
};

} // namespace

// A binary search finds the first frame later than t, which is mixed with the one before it. With
// frames at 1.00 and 1.02 s, t = 1.005 gives k = 0.25. An unknown part or an empty track yields
// the default pose.
PartPose PoseTrack::poseAt(std::size_t part, double t) const {
    if (times.empty() || part >= parts) return {};
    const auto it = std::upper_bound(times.begin(), times.end(), t);
    if (it == times.begin()) return poses[part];
    const std::size_t hi = std::size_t(it - times.begin());
    if (hi >= times.size()) return poses[(times.size() - 1) * parts + part];
    const std::size_t lo = hi - 1;
    const double span = times[hi] - times[lo];
    const float k = span > 0.0 ? float((t - times[lo]) / span) : 1.0f;
    // With 3 parts, part 1 of frame 2 sits at 2 * 3 + 1 = 7.
    const PartPose& a = poses[lo * parts + part];
    const PartPose& b = poses[hi * parts + part];
    return {glm::mix(a.position, b.position, k), glm::slerp(a.rotation, b.rotation, k)};
}

// Scales, times and poses get no counts of their own: scales must hold parts entries and poses
// times.size() * parts, or load() finds the later fields in the wrong place.
bool PoseTrack::save(const std::filesystem::path& path, std::string& error) const {
    Writer w;
    w.bytes.append(kMagic, 4);
    w.put(kVersion);
    w.put(std::uint32_t(bike.size()));
    w.bytes += bike;
    w.put(std::uint64_t(parts));
    w.put(std::uint64_t(times.size()));
    for (const auto& s : scales)
        w.vec(s);
    for (double t : times)
        w.put(t);
    for (const auto& p : poses) {
        w.vec(p.position);
        w.put(p.rotation.w), w.put(p.rotation.x), w.put(p.rotation.y), w.put(p.rotation.z);
    }
    w.put(std::uint32_t(checkpointSeconds.size()));
    for (double c : checkpointSeconds)
        w.put(c);
    // Without a finish the seconds are still written, as 0.0, so these two fields take nine bytes
    // either way.
    w.put(std::uint8_t(finishSeconds ? 1 : 0));
    w.put(finishSeconds.value_or(0.0));

    std::string why;
    if (!platform::writeFileSafely(path.string(), w.bytes, why)) {
        error = "cannot write the pose track " + path.string() + ": " + why;
        return false;
    }
    return true;
}

std::optional<PoseTrack> PoseTrack::load(const std::filesystem::path& path, std::string& error) {
    std::ifstream f(path, std::ios::binary);
    if (!f) {
        error = "cannot read the pose track " + path.string();
        return std::nullopt;
    }
    const std::string s((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    Reader r(s);
    const auto bad = [&](const char* what) {
        error = "the pose track " + path.string() + " is damaged (" + what + ")";
        return std::nullopt;
    };
    if (s.size() < 4 || std::memcmp(s.data(), kMagic, 4) != 0) return bad("not a pose track");
    r.skip(4);
    std::uint32_t version = 0, nameLength = 0;
    if (!r.get(version) || version != kVersion) return bad("unknown version");
    if (!r.get(nameLength) || nameLength > r.left()) return bad("bike name");
    PoseTrack t;
    t.bike.resize(nameLength);
    for (char& c : t.bike)
        r.get(c);
    std::uint64_t parts = 0, frames = 0;
    if (!r.get(parts) || !r.get(frames) || parts > kMaxParts || frames > kMaxFrames) return bad("sizes");
    // Every frame takes its time and its parts' poses: a file too short for that is cut off.
    const std::uint64_t need = parts * 12 + frames * 8 + frames * parts * 28;
    // Two parts and 3 frames need 24 + 24 + 168 = 216 bytes. The limits on both counts keep the
    // sum from overflowing, and once it fits, the reads of scales, times and poses below cannot
    // run out, so their results go unchecked.
    if (need > r.left()) return bad("cut off");
    t.parts = std::size_t(parts);
    t.scales.resize(t.parts);
    for (auto& sc : t.scales)
        r.vec(sc);
    t.times.resize(std::size_t(frames));
    for (double& v : t.times)
        r.get(v);
    t.poses.resize(std::size_t(frames * parts));
    for (auto& p : t.poses) {
        r.vec(p.position);
        r.get(p.rotation.w), r.get(p.rotation.x), r.get(p.rotation.y), r.get(p.rotation.z);
    }
    std::uint32_t checkpoints = 0;
    if (!r.get(checkpoints) || checkpoints > r.left() / 8) return bad("checkpoints");
    t.checkpointSeconds.resize(checkpoints);
    for (double& c : t.checkpointSeconds)
        r.get(c);
    std::uint8_t finished = 0;
    double finish = 0.0;
    if (!r.get(finished) || !r.get(finish)) return bad("finish");
    if (finished) t.finishSeconds = finish;
    // The binary search in poseAt() needs this order; equal times pass.
    if (!std::is_sorted(t.times.begin(), t.times.end())) return bad("times out of order");
    return t;
}

bool PoseTrack::isTrackFile(const std::filesystem::path& path) {
    std::ifstream f(path, std::ios::binary);
    char head[4] = {};
    return f.read(head, 4) && std::memcmp(head, kMagic, 4) == 0;
}

std::string gapText(double playerSeconds, double ghostSeconds) {
    const double gap = playerSeconds - ghostSeconds;
    char buf[32];
    // Round first so a gap that shows as 0.00 never carries a sign of its own.
    const double shown = std::round(gap * 100.0) / 100.0;
    // A gap of -0.004 s rounds to negative zero, which compares equal to 0.0 and so lands here;
    // %+.2f would print it as -0.00.
    if (shown == 0.0)
        std::snprintf(buf, sizeof buf, "0.00 s");
    else
        std::snprintf(buf, sizeof buf, "%+.2f s", shown);
    return buf;
}

} // namespace replay
