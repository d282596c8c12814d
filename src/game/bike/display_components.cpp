/*
 * Animates the garage props: the tyre turns by a fixed angle per frame, and the marker stays 8
 * units along x from its bike.
 */
#include "game/bike/display_components.h"

using namespace engine;

void TyreRotator::onUpdate() {
    transform().rotate(transform().forward() * static_cast<float>(speed), Space::World);
}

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
