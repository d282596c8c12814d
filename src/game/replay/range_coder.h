#pragma once
// An adaptive binary range coder: each bit is coded against a probability that learns from
// the bits coded with it before, so a bit that is nearly always the same costs a few
// thousandths of a bit, and a value out of a few common ones costs little more than its
// share. Integer arithmetic only: every machine codes and decodes the same bytes.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace replay {

// The chance that the next bit coded with it is 0, in 1/32768ths; starts at even odds.
struct BitModel {
    std::uint16_t p = 1u << 14;
};

// Models for a value of kBits bits coded high bit first, each bit under the bits above it.
template <int kBits> struct TreeModel { std::array<BitModel, std::size_t(1) << kBits> nodes{}; };

class RangeEncoder {
public:
    void bit(BitModel& m, bool one);
    void evenBit(bool one); // a bit at even odds that teaches nothing
    template <int kBits> void tree(TreeModel<kBits>& m, std::uint32_t value) {
        std::uint32_t node = 1;
        for (int i = kBits - 1; i >= 0; --i) {
            const bool one = (value >> i) & 1u;
            bit(m.nodes[node], one);
            node = (node << 1) | std::uint32_t(one);
        }
    }
    // Ends the stream and hands over its bytes.
    std::string finish();

private:
    void shiftLow();
    std::uint64_t low_ = 0;
    std::uint32_t range_ = 0xffffffffu;
    std::uint8_t cache_ = 0;
    std::uint64_t cacheSize_ = 1;
    std::string out_;
};

class RangeDecoder {
public:
    explicit RangeDecoder(std::string_view in);
    bool bit(BitModel& m);
    bool evenBit();
    template <int kBits> std::uint32_t tree(TreeModel<kBits>& m) {
        std::uint32_t node = 1;
        for (int i = 0; i < kBits; ++i)
            node = (node << 1) | std::uint32_t(bit(m.nodes[node]));
        return node - (std::uint32_t(1) << kBits);
    }
    // The stream asked for bytes past its end (it is damaged).
    bool overran() const { return overran_; }
    // Every byte of the stream has been read, and no more.
    bool usedExactly() const { return !overran_ && pos_ == in_.size(); }

private:
    std::uint8_t next();
    void normalise();
    std::string_view in_;
    std::size_t pos_ = 0;
    bool overran_ = false;
    std::uint32_t range_ = 0xffffffffu;
    std::uint32_t code_ = 0;
};

} // namespace replay
