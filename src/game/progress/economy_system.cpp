#include "game/progress/economy_system.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "game/progress/save_keys.h"
#include "platform/pref_store.h"

#include <ctime>
#include <iomanip>
#include <locale>
#include <sstream>

using platform::PrefStore;

std::string EconomySystem::defaultTimeText(DateTime when) {
    const std::time_t t = std::chrono::system_clock::to_time_t(when);
    std::tm utc{};
    gmtime_r(&t, &utc);
    std::ostringstream out;
    out.imbue(std::locale::classic()); // the same text whatever the player's locale
    out << std::put_time(&utc, "%c");
    return out.str();
}

void EconomySystem::onStart() {
    PrefStore::setInt(SaveKeys::EnergyValue, startEnergy);
    energyGainer.routine = EnergyGainer();
    invoke(&EconomySystem::EnergyChecker, checkDelay);
}

void EconomySystem::activateIcons(int count, bool logEach) {
    const int available = static_cast<int>(energySprites.size());
    if (count > available)
        engine::Log::warning("EconomySystem on '" + gameObject().name + "' has " + std::to_string(available) +
                             " energy icons and cannot show " + std::to_string(count));
    for (int i = 0; i < count && i < available; ++i) {
        if (engine::GameObject* icon = energySprites[static_cast<std::size_t>(i)].get())
            icon->setActive(true);
        if (logEach) engine::Log::info("spriteactive");
    }
}

void EconomySystem::EnergyChecker() {
    energyValue = PrefStore::getInt(SaveKeys::EnergyValue);
    if (energyValue == fullEnergy) {
        activateIcons(fullEnergy, false);
    } else if (energyValue < fullEnergy) {
        engine::Log::info(std::to_string(energyValue));
        activateIcons(energyValue, true);
        // Started once: a later check has no routine left to start.
        startRoutine(std::move(energyGainer.routine));
        engine::Log::info("energyGainStarted");
    }
}

engine::Routine EconomySystem::EnergyGainer() {
    startTime = std::chrono::system_clock::now();
    PrefStore::setString(SaveKeys::Time, defaultTimeText(startTime));
    engine::Log::info(PrefStore::getString(SaveKeys::Time));
    co_await engine::wait::seconds(gainWait);
}
