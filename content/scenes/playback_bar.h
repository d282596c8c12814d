#pragma once
// The bar a watched ride shows along the bottom of the level screen (where the touch controls
// are while riding): start over, 5 s back, play and pause, 5 s on, slower, the speed, faster,
// the ride's track and its time.
#include "engine/core/transform.h"

namespace playbackbar {

void build(engine::Transform& canvas);

} // namespace playbackbar
