/*
 * Holds the marker 8 units along world x from the bike, with a fixed 35 degree yaw.
 */
#include "game/bike/bike_pos.h"

using namespace engine;

void BikePos::onCreate() {
    instance = this;
}

void BikePos::onStart() {
    transform().setEulerAngles({0.0f, 35.0f, 0.0f});
}

void BikePos::onUpdate() {
    if (!bike) return;
    transform().setPosition(bike->transform().position() + glm::vec3(8.0f, 0.0f, 0.0f));
}
