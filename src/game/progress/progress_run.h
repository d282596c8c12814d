#pragma once
// The wallet's class-wide state in one place: the balances, the wallet and bike-status
// components of the scene. CurrencyManager::currencyValue, EconomySystem's values and the
// instance fields are references into this object.
#include "engine/core/ref.h"

class CurrencyManager;
class BikeStatus;

struct ProgressRun {
    int currencyValue = 0;
    int diamondValue = 0; // saved with the coins; nothing changes it
    int coinsValue = 0, cashValue = 0, tokenValue = 0, xpValue = 0; // EconomySystem's, not used
    int energyValue = 0;
    engine::Ref<CurrencyManager> wallet;
    engine::Ref<BikeStatus> bikeStatus;

    // Back to the values of a fresh run.
    void reset() { *this = ProgressRun{}; }
};

namespace run {
inline ProgressRun progress;
} // namespace run
