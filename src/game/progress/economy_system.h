#pragma once
// The energy display: a row of energy icons and the time energy gaining began. Every start
// sets the energy to 8; four seconds later the icons are shown and the energy routine
// stamps the start time. Nothing spends or refills energy.
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/ui/text.h"
#include "game/progress/progress_run.h"

#include <chrono>
#include <string>
#include <vector>

class EconomySystem : public engine::Cloneable<EconomySystem> {
public:
    using DateTime = std::chrono::system_clock::time_point;

    // A routine made but not started yet. A copy of the component starts without one: its
    // own start makes a fresh routine.
    struct PendingRoutine {
        engine::Routine routine;
        PendingRoutine() = default;
        PendingRoutine(const PendingRoutine&) {}
        PendingRoutine& operator=(const PendingRoutine&) { return *this; }
    };

    engine::Ref<engine::Text> coinsText, cashText, tokenText, xpText, energyTimeValue; // not used
    static inline int &coinsValue = run::progress.coinsValue, &cashValue = run::progress.cashValue,
                      &tokenValue = run::progress.tokenValue, &xpValue = run::progress.xpValue; // not used
    static inline int& energyValue = run::progress.energyValue;
    std::vector<engine::Ref<engine::GameObject>> energySprites; // the icons, in order; twelve expected
    PendingRoutine energyGainer;
    bool isEnergyFull = false; // not used
    DateTime startTime{};
    DateTime currentTime{};                            // not used
    std::chrono::system_clock::duration timeElasped{}; // not used

    static constexpr int fullEnergy = 12;
    static constexpr int startEnergy = 8;
    static constexpr double checkDelay = 4.0; // start to EnergyChecker, scaled seconds
    static constexpr double gainWait = 4.0;   // length of the energy routine

    void EnergyChecker();
    engine::Routine EnergyGainer();

    // The default text form of a universal date and time ("12/23/2026 09:58:06").
    static std::string defaultTimeText(DateTime when);

    void onStart() override;

private:
    void activateIcons(int count, bool logEach);
};
