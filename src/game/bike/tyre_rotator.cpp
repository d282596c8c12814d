/*
 * Turns its object by a fixed step each update, unscaled by frame time.
 */
#include "game/bike/tyre_rotator.h"

using namespace engine;

void TyreRotator::onUpdate() {
    transform().rotate(transform().forward() * static_cast<float>(speed), Space::World);
}
