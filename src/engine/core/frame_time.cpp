#include "engine/core/frame_time.h"

#include <algorithm>
#include <cmath>

namespace engine {

std::int64_t toTicks(double seconds) {
    if (!(seconds > 0.0)) return 0;
    // Far beyond any frame: the clamp keeps the cast defined.
    return std::llround(std::min(seconds, 1e9) * double(kTicksPerSecond));
}

namespace {

// How many refresh intervals a measured frame is within a tenth of an interval of (1 to 4),
// or 0.
int refreshMultiple(double seconds, double refresh) {
    if (!(refresh > 0.0) || !(seconds > 0.0)) return 0;
    for (int n = 1; n <= 4; ++n)
        if (std::fabs(seconds - n * refresh) <= 0.1 * refresh) return n;
    return 0;
}

} // namespace

std::int64_t windowFrameTicks(double measured, double refresh, std::int64_t& carry) {
    if (const int n = refreshMultiple(measured, refresh); n > 0) return toTicks(n * refresh);
    const std::int64_t total = toTicks(measured) + carry;
    const std::int64_t whole = total / kWindowGridTicks * kWindowGridTicks;
    carry = total - whole;
    return whole;
}

std::int64_t scaledTicks(std::int64_t realTicks, double maximumSeconds, double timeScale, double& carry) {
    const std::int64_t clamped = std::min(realTicks, toTicks(maximumSeconds));
    if (clamped <= 0 || !(timeScale > 0.0)) return 0;
    if (timeScale == 1.0) return clamped;
    const double exact = carry + double(clamped) * timeScale;
    const double whole = std::floor(exact);
    carry = exact - whole;
    return std::int64_t(whole);
}

} // namespace engine
