/*
 * Resets the stored energy at start and, after a delay, lights the icons and starts the routine
 * that stamps the time. onStart makes the routine and schedules EnergyChecker, which reads the
 * energy back from the store and hands that routine over, so it has to be made before the check
 * runs.
 */
#include "game/progress/economy_system.h"

#include "engine/core/engine.h"
#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/core/wall_clock.h"
#include "game/progress/save_keys.h"
#include "platform/pref_store.h"

#include <ctime>

using platform::PrefStore;

std::string EconomySystem::defaultTimeText(DateTime when) {
    // The engine's invariant form (month/day/year hours:minutes:seconds), whatever the locale.
    return engine::formatDateTime(std::chrono::system_clock::to_time_t(when));
}

void EconomySystem::onStart() {
    PrefStore::setInt(SaveKeys::EnergyValue, startEnergy);
    energyGainer.routine = EnergyGainer();
    invoke(&EconomySystem::EnergyChecker, checkDelay);
}

// The loop tests both bounds, so a count above the icon list warns and lights what exists; an
// empty icon reference is skipped.
void EconomySystem::activateIcons(int count, bool logEach) {
    const int available = static_cast<int>(energySprites.size());
    if (count > available)
        engine::Log::warning("EconomySystem on '" + gameObject().name + "' has " + std::to_string(available) +
                             " energy icons and cannot show " + std::to_string(count));
    for (int i = 0; i < count && i < available; ++i) {
        if (engine::GameObject* icon = energySprites[static_cast<std::size_t>(i)].get())
            icon->setActive(true);
        if (logEach) engine::Log::debug("spriteactive");
    }
}

void EconomySystem::EnergyChecker() {
    energyValue = PrefStore::getInt(SaveKeys::EnergyValue);
    // The 8 written at start is below 12, so it asks for eight icons and starts the routine; a
    // value above 12 matches neither branch and changes no icon.
    if (energyValue == fullEnergy) {
        activateIcons(fullEnergy, false);
    } else if (energyValue < fullEnergy) {
        engine::Log::debug(std::to_string(energyValue));
        activateIcons(energyValue, true);
        // Started once: a later check has no routine left to start.
        startRoutine(std::move(energyGainer.routine));
        engine::Log::debug("energyGainStarted");
    }
}

engine::Routine EconomySystem::EnergyGainer() {
    startTime = engine::WallClock::now();
    PrefStore::setString(SaveKeys::Time, defaultTimeText(startTime));
    engine::Log::debug(PrefStore::getString(SaveKeys::Time));
    co_await engine::wait::seconds(gainWait);
}
