/*
 * Chooses between system time and simulated time on every call, from whether a headless engine is
 * running at that moment.
 */
#include "engine/core/wall_clock.h"

#include "engine/backend/backend.h"
#include "engine/core/engine.h"

namespace engine {

WallClock::TimePoint WallClock::headlessStart() {
    return TimePoint{std::chrono::seconds{1767225600}};
}

bool WallClock::fixed() {
    return Engine::exists() && Engine::current().backend().headless();
}

WallClock::TimePoint WallClock::now() {
    if (!fixed()) return std::chrono::system_clock::now();
    const std::chrono::duration<double> since{Engine::current().time().unscaledTime};
    // An unscaledTime of 90.5 reads as 00:01:30.5 on the starting day.
    return headlessStart() + std::chrono::duration_cast<std::chrono::system_clock::duration>(since);
}

} // namespace engine
