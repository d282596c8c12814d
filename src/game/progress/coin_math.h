#pragma once
// Coin arithmetic that stays inside int: an edited save can hold any balance or count, so
// sums and products stick to int's ends instead of wrapping.
#include <climits>

namespace coins {

inline int clampToInt(long long value) {
    if (value > INT_MAX) return INT_MAX;
    if (value < INT_MIN) return INT_MIN;
    return static_cast<int>(value);
}

inline int add(int a, long long b) {
    // b may itself be near long long's ends only through a caller's bug; int inputs never are.
    return clampToInt(static_cast<long long>(a) + b);
}

inline int times(int a, int factor) {
    return clampToInt(static_cast<long long>(a) * factor);
}

} // namespace coins
