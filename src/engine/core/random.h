#pragma once
// One seedable generator for everything random in the game, so a seeded run repeats.
#include <cstdint>

namespace engine {

class Random {
public:
    static void seed(std::uint64_t seed);
    // Integer range: min included, max excluded (min when max <= min).
    static int range(int min, int max);
    // Float range: both ends included.
    static float range(float min, float max);
    // A float in [0, 1].
    static float value();
};

} // namespace engine
