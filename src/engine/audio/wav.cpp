/*
 * Writes a clip as a 16-bit PCM WAV file: a fixed 44-byte header whose sizes are worked out
 * beforehand, then the interleaved samples, so the file is written in one forward pass.
 */
#include "engine/audio/wav.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>

namespace engine {

namespace {
// Bytes are split by hand, low byte first, so the result does not depend on the machine's byte
// order.
void put16(std::ofstream& o, std::uint16_t v) {
    const char b[2] = {char(v & 0xff), char(v >> 8)};
    o.write(b, 2);
}
void put32(std::ofstream& o, std::uint32_t v) {
    const char b[4] = {char(v & 0xff), char((v >> 8) & 0xff), char((v >> 16) & 0xff), char(v >> 24)};
    o.write(b, 4);
}
} // namespace

bool writeWav(const std::string& path, const AudioClip& clip, std::string& error) {
    if (!clip.valid()) {
        error = "clip '" + clip.name() + "' holds no sound";
        return false;
    }
    std::ofstream o(path, std::ios::binary);
    if (!o) {
        error = path + ": cannot be written";
        return false;
    }
    const auto channels = std::uint16_t(clip.channels());
    const auto rate = std::uint32_t(clip.frequency());
    const auto bytes = std::uint32_t(clip.pcm().size() * 2);
    o.write("RIFF", 4);
    // The size leaves out the first 8 bytes: 44 - 8 = 36 header bytes plus the samples.
    put32(o, 36 + bytes);
    o.write("WAVEfmt ", 8);
    put32(o, 16);
    put16(o, 1); // PCM
    put16(o, channels);
    put32(o, rate);
    put32(o, rate * channels * 2);
    put16(o, std::uint16_t(channels * 2));
    put16(o, 16);
    o.write("data", 4);
    put32(o, bytes);
    for (std::int16_t s : clip.pcm())
        put16(o, std::uint16_t(s));
    // A failed stream stays failed, so one test covers the writes above.
    if (!o) {
        error = path + ": writing failed";
        return false;
    }
    return true;
}

} // namespace engine
