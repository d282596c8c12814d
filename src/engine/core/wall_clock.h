#pragma once
// The date and time of day, for stamps that are saved or shown (energy timers, analytics
// events, names of set-aside files). A window run reads the system clock; a headless run
// never does: its clock starts at a fixed instant and follows the engine's real frame time,
// so the same inputs give the same stamps.
#include <chrono>

namespace engine {

class WallClock {
public:
    using TimePoint = std::chrono::system_clock::time_point;
    // 2026-01-01 00:00:00 UTC: where a headless run's clock starts.
    static TimePoint headlessStart();
    // Now: the system clock, or the headless start plus the engine's real time so far.
    static TimePoint now();
    // True while the running engine is headless (no engine: the system clock is used).
    static bool fixed();
};

} // namespace engine
