#include "engine/core/random.h"

#include <random>

namespace engine {
namespace {
std::mt19937_64& generator() {
    static std::mt19937_64 g(0x5eed);
    return g;
}
} // namespace

void Random::seed(std::uint64_t s) { generator().seed(s); }

int Random::range(int min, int max) {
    if (max <= min) return min;
    std::uniform_int_distribution<int> d(min, max - 1);
    return d(generator());
}

float Random::range(float min, float max) {
    if (max <= min) return min;
    // uniform_real_distribution excludes its upper end; draw on a 2^24 grid that includes it.
    std::uniform_int_distribution<std::uint32_t> d(0, 1u << 24);
    const float t = float(d(generator())) / float(1u << 24);
    return min + (max - min) * t;
}

float Random::value() { return range(0.0f, 1.0f); }

} // namespace engine
