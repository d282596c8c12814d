/*
 * Points the camera's SmoothFollow at the current bike's body on each late update, keeping the old
 * target while follower, bike or body is missing.
 */
#include "content/scenes/free_ride.h"

#include "game/bike/motorcycle_controller.h"
#include "game/bike/smooth_follow.h"

using namespace engine;

void FreeRideCamera::onLateUpdate() {
    auto* follow = gameObject().getComponent<SmoothFollow>();
    Motorcycle_Controller* bike = Motorcycle_Controller::Instance.get();
    if (!follow || !bike || !bike->body) return;
    if (follow->target != &bike->body->gameObject()) follow->target = &bike->body->gameObject();
}
