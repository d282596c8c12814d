#pragma once
// Every class-wide value of the game lives in one run-state object per concern: the ride,
// the level, the menus, the wallet and the ads. The classes keep their own names for them as
// references into these objects. resetRun() puts all of them back to a fresh run's values;
// test fixtures call it before they build anything.
#include "game/ads/ads_run.h"
#include "game/bike/ride_run.h"
#include "game/level/level_run.h"
#include "game/menu/menu_run.h"
#include "game/progress/progress_run.h"

namespace run {

inline void resetRun() {
    ride.reset();
    level.reset();
    menu.reset();
    progress.reset();
    ads.reset();
}

} // namespace run
