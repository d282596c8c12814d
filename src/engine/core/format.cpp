/*
 * Writes numbers and universal times as text in fixed layouts, independent of the machine's time
 * zone.
 */
#include "engine/core/format.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace engine {

std::string format00(double value) {
    const double rounded = std::round(value); // std::round rounds half away from zero
    const long long n = static_cast<long long>(rounded);
    char buf[32];
    // The sign is written apart because a width of two would count it: -5 would give "-5" instead
    // of "-05".
    if (n < 0)
        std::snprintf(buf, sizeof buf, "-%02lld", std::llabs(n));
    else
        std::snprintf(buf, sizeof buf, "%02lld", n);
    return buf;
}

std::string formatInt(long long value) { return std::to_string(value); }

std::string formatDateTime(std::time_t utc) {
    std::tm tm{};
    gmtime_r(&utc, &tm);
    char buf[64];
    std::snprintf(buf, sizeof buf, "%02d/%02d/%04d %02d:%02d:%02d", tm.tm_mon + 1, tm.tm_mday,
                  tm.tm_year + 1900, tm.tm_hour, tm.tm_min, tm.tm_sec);
    return buf;
}

} // namespace engine
