/*
 * Turns a replay into bytes and back, and tells whether a recording fits the running game.
 * encode() and decode() walk the same untagged sequence of fields, so a change in one needs the
 * same change in the other and a new format version. decode() settles the mark, version and
 * checksum first, then reads through a Reader that remembers its first error, and hands out a
 * replay only if nothing failed. load() and save() add the file access and put the path into the
 * messages. headerForNow() supplies the running game's settings, both for a new header and for the
 * comparison in incompatibility().
 */
#include "game/replay/replay_file.h"

#include "engine/core/engine.h"
#include "engine/physics/physics_world.h"
#include "game/replay/frame_coding.h"
#include "platform/safe_file.h"

#include <array>
#include <bit>
#include <cstring>
#include <fstream>
#include <sstream>

namespace replay {
namespace {

constexpr char kMagic[4] = {'F', 'R', 'P', 'L'};
// Far more than any real ride holds; a count past these is a damaged file, not a reason
// to allocate gigabytes.
constexpr std::uint64_t kMaxFrames = 50'000'000;
constexpr std::uint64_t kMaxItems = 10'000'000;
constexpr std::uint64_t kMaxFrameBytes = 1'000'000'000;
constexpr std::size_t kMaxText = 256;

// The common CRC-32 in its bit-reversed form, one table step per byte. The table is built on the
// first call and kept.
std::uint32_t crc32(std::string_view bytes) {
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t i = 0; i < 256; ++i) {
            std::uint32_t c = i;
            for (int k = 0; k < 8; ++k)
                c = c & 1 ? 0xedb88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    std::uint32_t c = 0xffffffffu;
    for (unsigned char b : bytes)
        c = table[(c ^ b) & 0xff] ^ (c >> 8);
    return c ^ 0xffffffffu;
}

class Writer {
public:
    std::string out;
    void u8(std::uint8_t v) { out.push_back(char(v)); }
    // Writes the low byte first by shifting, so the file does not depend on the machine's byte
    // order: 0x0102 in two bytes becomes 02 01.
    void fixed(std::uint64_t v, int bytes) {
        for (int i = 0; i < bytes; ++i)
            u8(std::uint8_t(v >> (8 * i)));
    }
    // Seven bits to a byte, lowest first, with the high bit set while more follow: 300 becomes ac
    // 02, and values below 128 take one byte.
    void varint(std::uint64_t v) {
        while (v >= 0x80) {
            u8(std::uint8_t(v | 0x80));
            v >>= 7;
        }
        u8(std::uint8_t(v));
    }
    // Folds the sign into the lowest bit so that small negative numbers stay short too: 0, -1, 1,
    // -2 become 0, 1, 2, 3. A plain cast would make -1 take ten bytes.
    void svarint(std::int64_t v) { varint((std::uint64_t(v) << 1) ^ std::uint64_t(v >> 63)); }
    void f64(double v) { fixed(std::bit_cast<std::uint64_t>(v), 8); }
    void f32(float v) { fixed(std::bit_cast<std::uint32_t>(v), 4); }
    void text(const std::string& s) {
        varint(s.size());
        out += s;
    }
};

// Reads what Writer wrote. A failed read returns zero or an empty value instead of stopping, so
// decode() can read a run of fields and ask ok() afterwards; loops and allocations that depend on
// a value from the file need that check sooner.
class Reader {
public:
    explicit Reader(std::string_view in) : in_(in) {}
    bool ok() const { return error_.empty(); }
    const std::string& error() const { return error_; }
    void fail(const std::string& why) {
        // The first error is the cause and later ones mostly follow from it, so it is the one
        // kept.
        if (error_.empty()) error_ = why;
    }
    bool atEnd() const { return pos_ == in_.size(); }

    std::uint8_t u8() {
        if (pos_ >= in_.size()) {
            fail("the file ends early (truncated)");
            return 0;
        }
        return std::uint8_t(in_[pos_++]);
    }
    std::uint64_t fixed(int bytes) {
        std::uint64_t v = 0;
        for (int i = 0; i < bytes; ++i)
            v |= std::uint64_t(u8()) << (8 * i);
        return v;
    }
    std::uint64_t varint() {
        std::uint64_t v = 0;
        // Ten bytes at most, enough for 64 bits, so a run of bytes with the high bit set cannot
        // keep the loop going.
        for (int shift = 0; shift < 64; shift += 7) {
            const std::uint8_t b = u8();
            v |= std::uint64_t(b & 0x7f) << shift;
            if (!(b & 0x80)) return v;
        }
        fail("a number in the file is too long (damaged)");
        return 0;
    }
    std::int64_t svarint() {
        const std::uint64_t u = varint();
        // Undoes the fold in Writer::svarint(): 3 gives 1 ^ -1 = -2.
        return std::int64_t(u >> 1) ^ -std::int64_t(u & 1);
    }
    double f64() { return std::bit_cast<double>(fixed(8)); }
    float f32() { return std::bit_cast<float>(std::uint32_t(fixed(4))); }
    std::string text() {
        const std::uint64_t n = varint();
        // Compares against what is left rather than adding n to pos_, since a huge n could make
        // that sum wrap and pass.
        if (n > kMaxText || n > in_.size() - pos_) {
            fail("a text in the file is too long (damaged)");
            return {};
        }
        std::string s(in_.substr(pos_, n));
        pos_ += n;
        return s;
    }
    // The result points into the input and is valid only as long as those bytes are.
    std::string_view take(std::uint64_t n) {
        if (n > in_.size() - pos_) {
            fail("the file ends early (truncated)");
            return {};
        }
        const std::string_view part = in_.substr(pos_, n);
        pos_ += n;
        return part;
    }
    std::uint64_t count(std::uint64_t max, const char* what) {
        const std::uint64_t n = varint();
        if (n > max) fail(std::string("the file claims ") + std::to_string(n) + " " + what + " (damaged)");
        // Returns 0 after any failure, also an earlier one, so a loop over the count does not run
        // on a number that means nothing.
        return ok() ? n : 0;
    }

private:
    std::string_view in_;
    std::size_t pos_ = 0;
    std::string error_;
};

} // namespace

std::string encode(const Replay& rp) {
    Writer w;
    w.out.append(kMagic, 4);
    // The version written is this game's own, not the one in the header, because the layout below
    // is this game's whatever the replay was read from.
    w.fixed(kFormatVersion, 2);
    const Header& h = rp.header;
    w.text(h.gameVersion);
    w.f64(h.fixedDeltaTime);
    w.f64(h.internalStep);
    w.svarint(h.solverIterations);
    w.varint(std::uint64_t(h.ticksPerSecond));
    w.text(h.scene);
    w.svarint(h.mode);
    w.svarint(h.level);
    w.fixed(h.levelHash, 8);
    w.text(h.bike);
    w.svarint(h.bikeSlot);
    w.f32(h.speed);
    w.f32(h.acceleration);
    w.f32(h.airSpin);
    w.f32(h.wheelie);
    w.fixed(h.seed, 8);
    w.f64(h.startTime);
    w.f64(h.startRealTime);
    w.f64(h.startFixedTime);

    // The frames: how many, the length of their coded bytes, then those bytes.
    const std::string frames = encodeFrames(rp.frames);
    w.varint(rp.frames.size());
    // The byte length lets decode() cut out exactly the coded frames and carry on behind them.
    w.varint(frames.size());
    w.out += frames;
    w.varint(rp.hashes.size());
    for (std::uint64_t x : rp.hashes)
        w.fixed(x, 8);

    const Outcome& o = rp.outcome;
    w.u8(o.kind);
    w.f64(o.seconds);
    w.varint(o.frames);
    w.varint(o.checkpointSeconds.size());
    for (double s : o.checkpointSeconds)
        w.f64(s);
    // The checksum is worked out before fixed() appends it, so it covers the bytes from the mark
    // to the last checkpoint and not itself.
    w.fixed(crc32(w.out), 4);
    return w.out;
}

LoadResult decode(std::string_view bytes) {
    LoadResult res;
    if (bytes.size() < 4 || std::memcmp(bytes.data(), kMagic, 4) != 0) {
        res.error = "not a replay file (no FRPL mark)";
        return res;
    }
    // Ten bytes are the mark (4), the version (2) and the checksum (4). With fewer, the
    // subtraction and the substr(6) below would go out of bounds.
    if (bytes.size() < 10) {
        res.error = "the file ends early (truncated)";
        return res;
    }
    Reader r(bytes.substr(4));
    const auto version = std::uint16_t(r.fixed(2));
    // The version is judged before the checksum, so a file from another format is reported as
    // newer or older and not as damaged, even if that format ends differently.
    if (version > kFormatVersion) {
        res.error = "made by a newer game (replay format " + std::to_string(version) + "; this game reads " +
                    std::to_string(kFormatVersion) + ")";
        return res;
    }
    if (version == 0) {
        res.error = "replay format 0 does not exist (damaged)";
        return res;
    }
    if (version < kFormatVersion) {
        res.error = "made by an older game (replay format " + std::to_string(version) + "; this game reads " +
                    std::to_string(kFormatVersion) + ")";
        return res;
    }
    // The checksum covers everything but itself: a damaged byte anywhere shows here, before
    // any field is trusted.
    const std::string_view body = bytes.substr(0, bytes.size() - 4);
    std::uint32_t stored = 0;
    for (int i = 0; i < 4; ++i)
        stored |= std::uint32_t(std::uint8_t(bytes[bytes.size() - 4 + std::size_t(i)])) << (8 * i);
    if (crc32(body) != stored) {
        res.error = "the file is damaged or truncated (checksum mismatch)";
        return res;
    }
    // Starts over behind the mark and version, this time without the checksum, so that atEnd()
    // means the end of the fields.
    r = Reader(body.substr(6));

    Replay rp;
    Header& h = rp.header;
    h.formatVersion = version;
    h.gameVersion = r.text();
    h.fixedDeltaTime = r.f64();
    h.internalStep = r.f64();
    h.solverIterations = std::int32_t(r.svarint());
    h.ticksPerSecond = std::int64_t(r.varint());
    h.scene = r.text();
    h.mode = std::int32_t(r.svarint());
    h.level = std::int32_t(r.svarint());
    h.levelHash = r.fixed(8);
    h.bike = r.text();
    h.bikeSlot = std::int32_t(r.svarint());
    h.speed = r.f32();
    h.acceleration = r.f32();
    h.airSpin = r.f32();
    h.wheelie = r.f32();
    h.seed = r.fixed(8);
    h.startTime = r.f64();
    h.startRealTime = r.f64();
    h.startFixedTime = r.f64();

    const std::uint64_t frames = r.count(kMaxFrames, "frames");
    const std::uint64_t frameBytes = r.count(kMaxFrameBytes, "bytes of frames");
    if (r.ok()) {
        std::string why;
        const std::string_view coded = r.take(frameBytes);
        // The second ok() matters: if take() found too few bytes, coded is empty and must not be
        // decoded as if it were the frames.
        if (r.ok() && !decodeFrames(coded, frames, rp.frames, why)) r.fail(why);
    }
    const std::uint64_t hashes = r.count(kMaxItems, "state hashes");
    // Checking ok() in each round ends the loop at the first missing byte; otherwise a false count
    // could add millions of zeros.
    for (std::uint64_t i = 0; i < hashes && r.ok(); ++i)
        rp.hashes.push_back(r.fixed(8));

    Outcome& o = rp.outcome;
    const std::uint8_t kind = r.u8();
    // Ended has to stay the highest kind: a kind added above it would be refused here.
    if (kind > Outcome::Ended) r.fail("unknown outcome " + std::to_string(kind) + " (damaged)");
    o.kind = Outcome::Kind(kind);
    o.seconds = r.f64();
    o.frames = r.varint();
    const std::uint64_t checkpoints = r.count(kMaxItems, "checkpoints");
    for (std::uint64_t i = 0; i < checkpoints && r.ok(); ++i)
        o.checkpointSeconds.push_back(r.f64());
    if (r.ok() && !r.atEnd()) r.fail("unexpected bytes after the outcome (damaged)");
    // The frame count is stored twice, with the frames and in the outcome, and the two must agree.
    if (r.ok() && o.frames != rp.frames.size())
        r.fail("the outcome counts " + std::to_string(o.frames) + " frames, the file holds " +
               std::to_string(rp.frames.size()) + " (damaged)");
    if (r.ok() && h.ticksPerSecond != kTicksPerSecond)
        r.fail("frame times in " + std::to_string(h.ticksPerSecond) + " ticks a second; this game uses " +
               std::to_string(kTicksPerSecond));
    // One check covers the reads since the header began. On failure rp is dropped, so a caller
    // sees either a complete replay or an error, never a part of one.
    if (!r.ok()) {
        res.error = r.error();
        return res;
    }
    res.replay = std::move(rp);
    return res;
}

LoadResult load(const std::filesystem::path& path) {
    std::error_code ec;
    // On some platforms a folder opens like a file and fails only when read, so it is caught here
    // with a clearer message. With ec nothing is thrown; if the query fails, the open below
    // reports the problem.
    if (std::filesystem::is_directory(path, ec)) return {std::nullopt, path.string() + ": is a folder"};
    std::ifstream in(path, std::ios::binary);
    if (!in) return {std::nullopt, path.string() + ": cannot be read"};
    std::ostringstream buf;
    buf << in.rdbuf();
    LoadResult r = decode(buf.str());
    if (!r.replay) r.error = path.string() + ": " + r.error;
    return r;
}

// Sets error only on failure and leaves it untouched when the file was written.
bool save(const std::filesystem::path& path, const Replay& r, std::string& error) {
    std::string why;
    if (platform::writeFileSafely(path.string(), encode(r), why)) return true;
    error = path.string() + ": cannot be written (" + why + ")";
    return false;
}

const char* kindName(Outcome::Kind kind) {
    switch (kind) {
    case Outcome::Finished:
        return "finished";
    case Outcome::Failed:
        return "failed";
    case Outcome::Quit:
        return "quit";
    case Outcome::Ended:
        // Leaves the switch so that Ended and a value outside the enum share the final return.
        break;
    }
    return "ended";
}

// Fills in only what the engine itself knows: version, physics and clocks. Scene, level, bike,
// tuning and seed keep their defaults for the caller to set. Without a physics world the sub-step
// and solver iterations keep theirs as well.
Header headerForNow() {
    Header h;
    h.gameVersion = FLIP_VERSION;
    auto& e = engine::Engine::current();
    h.fixedDeltaTime = e.time().fixedDeltaTime;
    if (auto* physics = e.subsystem<engine::PhysicsWorld>()) {
        h.internalStep = physics->settings().internalStep;
        h.solverIterations = physics->settings().solverIterations;
    }
    h.startTime = e.time().time;
    h.startRealTime = e.time().unscaledTime;
    h.startFixedTime = e.time().fixedTime;
    return h;
}

// An empty result means the ride can be compared. The version is looked at first, so differing
// physics settings are named only when the versions match.
std::string incompatibility(const Header& h) {
    const Header now = headerForNow();
    if (h.gameVersion != now.gameVersion)
        return "recorded by game version " + h.gameVersion + "; this is " + now.gameVersion +
               ", whose rides may go differently";
    // Exact comparison of doubles works here because the file keeps their bit patterns, so equal
    // settings come back equal.
    if (h.fixedDeltaTime != now.fixedDeltaTime || h.internalStep != now.internalStep ||
        h.solverIterations != now.solverIterations) {
        std::ostringstream s;
        s << "recorded with other physics settings (step " << h.fixedDeltaTime << " s, sub-step "
          << h.internalStep << " s, " << h.solverIterations
          << " solver iterations; this game: " << now.fixedDeltaTime << " s, " << now.internalStep << " s, "
          << now.solverIterations << ")";
        return s.str();
    }
    return {};
}

// FNV-1a: xor first, then multiply, wrapping at 64 bits. Passing the last result as h continues
// the hash, so two pieces in turn give the same value as both joined; a size of 0 returns h
// unchanged.
std::uint64_t hashBytes(const void* data, std::size_t size, std::uint64_t h) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < size; ++i) {
        h ^= p[i];
        h *= 1099511628211ull;
    }
    return h;
}

} // namespace replay
