/*
 * Narrows a 32-bit range bit by bit: a 0 keeps the lower part, a 1 the upper, split by the model's
 * probability. Encoder and decoder must make the same calls in the same order with models in the
 * same state, since both teach the model after each modelled bit and shift in a byte at the same
 * threshold.
 */
#include "game/replay/range_coder.h"

namespace replay {
namespace {

constexpr int kProbBits = 15; // fine enough that a bit that never changes costs ~0.001 bit
constexpr std::uint32_t kOne = 1u << kProbBits;
constexpr int kAdapt = 4; // a model moves 1/16 of the way towards each bit it sees
constexpr std::uint32_t kTop = 1u << 24;

// From even odds, 16384, a 1 gives 15360 and a 0 gives 17408. The shift rounds down, so p stays
// within 15..32753 and neither bit's share of the range becomes empty.
void learn(BitModel& m, bool one) {
    if (one)
        m.p = std::uint16_t(m.p - (m.p >> kAdapt));
    else
        m.p = std::uint16_t(m.p + ((kOne - m.p) >> kAdapt));
}

} // namespace

void RangeEncoder::bit(BitModel& m, bool one) {
    const std::uint32_t bound = (range_ >> kProbBits) * m.p;
    if (one) {
        low_ += bound;
        range_ -= bound;
    } else {
        range_ = bound;
    }
    learn(m, one);
    while (range_ < kTop) {
        range_ <<= 8;
        shiftLow();
    }
}

void RangeEncoder::evenBit(bool one) {
    range_ >>= 1;
    if (one) low_ += range_;
    while (range_ < kTop) {
        range_ <<= 8;
        shiftLow();
    }
}

// Holds bytes back until no carry can change them: a held 0x12 0xff with a carry goes out as 0x13
// 0x00.
void RangeEncoder::shiftLow() {
    // A carry out of the low 32 bits ripples into the bytes held back (0xff ones).
    if (std::uint32_t(low_) < 0xff000000u || (low_ >> 32) != 0) {
        const auto carry = std::uint8_t(low_ >> 32);
        std::uint8_t held = cache_;
        do {
            out_.push_back(char(std::uint8_t(held + carry)));
            held = 0xff;
        } while (--cacheSize_ != 0);
        cache_ = std::uint8_t(low_ >> 24);
    }
    ++cacheSize_;
    low_ = (low_ & 0x00ffffffu) << 8;
}

// Five shifts push out the held bytes and the four in low_. The buffer is moved away, so the
// encoder is spent.
std::string RangeEncoder::finish() {
    for (int i = 0; i < 5; ++i)
        shiftLow();
    return std::move(out_);
}

RangeDecoder::RangeDecoder(std::string_view in) : in_(in) {
    for (int i = 0; i < 5; ++i)
        code_ = (code_ << 8) | next();
}

// Past the end it supplies zeros and sets overran_, so decoding goes on and the caller has to ask.
std::uint8_t RangeDecoder::next() {
    if (pos_ >= in_.size()) {
        overran_ = true;
        return 0;
    }
    return std::uint8_t(in_[pos_++]);
}

void RangeDecoder::normalise() {
    while (range_ < kTop) {
        range_ <<= 8;
        code_ = (code_ << 8) | next();
    }
}

bool RangeDecoder::bit(BitModel& m) {
    const std::uint32_t bound = (range_ >> kProbBits) * m.p;
    bool one;
    if (code_ < bound) {
        range_ = bound;
        one = false;
    } else {
        code_ -= bound;
        range_ -= bound;
        one = true;
    }
    learn(m, one);
    normalise();
    return one;
}

bool RangeDecoder::evenBit() {
    range_ >>= 1;
    bool one = false;
    if (code_ >= range_) {
        code_ -= range_;
        one = true;
    }
    normalise();
    return one;
}

} // namespace replay
