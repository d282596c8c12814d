#include "game/replay/ride_clock.h"

#include "engine/core/engine.h"
#include "game/bike/checkpoint.h"
#include "game/level/game_manager2.h"
#include "game/level/level_report.h"

#include <algorithm>

using namespace engine;

namespace replay {

bool RideClock::tick() {
    newCheckpoint_ = finishedNow_ = false;
    GameManager2* gm = GameManager2::Instance.get();
    bike_ = gm && gm->activeBike ? gm->activeBike.get() : nullptr;
    if (!bike_) return false;
    if (!start_) start_ = Time::time();
    seconds_ = Time::time() - *start_;
    // A checkpoint counts the first time the bike reaches it (riding back through one, or a
    // respawn at it, is no new checkpoint).
    if (GameObject* point = Checkpoint::lastPoint.get();
        point && std::find(reached_.begin(), reached_.end(), point) == reached_.end()) {
        reached_.push_back(point);
        ++checkpoints_;
        newCheckpoint_ = true;
    }
    // The level manager takes the finish flag down in the frame it sees it, and notes the time.
    if (LevelReport::current().finishTime >= 0.0 && !finished_) finished_ = finishedNow_ = true;
    return true;
}

std::vector<MeshRenderer*> bikeParts(GameObject& bike) {
    return bike.getComponentsInChildren<MeshRenderer>(true);
}

} // namespace replay
