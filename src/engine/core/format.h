#pragma once
// Number and date texts the game shows.
#include <ctime>
#include <string>

namespace engine {

// "00": rounded half away from zero, at least two digits ("07", "42", "123", "-05").
std::string format00(double value);
// A plain integer ("1500").
std::string formatInt(long long value);
// The default date-and-time text, invariant: month/day/year hours:minutes:seconds,
// e.g. "12/23/2026 09:05:03". The time is taken as universal time.
std::string formatDateTime(std::time_t utc);

} // namespace engine
