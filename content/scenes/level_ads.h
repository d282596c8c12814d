#pragma once
// The level scene's advertising: the rewarded-video manager behind the x2 and skip buttons,
// FailAds on the pause, complete and fail panels, the in-level reward offer, and the second
// network's banner while the pause panel is open.
#include "engine/core/transform.h"

namespace levelads {
void build(engine::Transform& canvas, engine::Transform& camera);
}
