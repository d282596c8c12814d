/*
 * Boils the state of the ridden bike down to one number per sample, so that two runs of the same
 * ride can be compared. StepHashes::step counts physics steps and now and then stores what
 * bikeStateHash returns; that finds the live controller of either class and passes it to one
 * shared template.
 */
#include "game/replay/ride_tape.h"

#include "engine/physics/rigidbody.h"
#include "game/bike/motorcycle_controller.h"
#include "game/scenes/build_list.h"

#include <glm/gtc/type_ptr.hpp>

namespace replay {
namespace {

template <class C> std::uint64_t hashOf(C& c) {
    // Each call takes the hash so far as its start, so the order of the bodies counts as much as
    // their values.
    std::uint64_t h = hashBytes("bike", 4);
    for (engine::Rigidbody* rb : c.gameObject().template getComponentsInChildren<engine::Rigidbody>()) {
        const glm::vec3 p = rb->position(), v = rb->velocity(), w = rb->angularVelocity();
        const glm::quat q = rb->rotation();
        h = hashBytes(glm::value_ptr(p), sizeof p, h);
        h = hashBytes(glm::value_ptr(q), sizeof q, h);
        h = hashBytes(glm::value_ptr(v), sizeof v, h);
        h = hashBytes(glm::value_ptr(w), sizeof w, h);
    }
    const bool flags[] = {C::crash, C::crashed, C::isControllable, c.onGround, c.inAir};
    return hashBytes(flags, sizeof flags, h);
}

} // namespace

std::uint64_t bikeStateHash() {
    if (auto* c = Motorcycle_Controller::Instance.get()) return hashOf(*c);
    if (auto* c = Motorcycle_Controller2::Instance.get()) return hashOf(*c);
    return 0;
}

bool ridesIn(int buildIndex) {
    return buildIndex == scenes::kLevel || buildIndex == scenes::kFreeRide;
}

bool StepHashes::step() {
    ++steps_;
    // The count has already gone up, so the first hash falls on step kHashEvery and not on the
    // ride's first step.
    if (steps_ % kHashEvery != 0) return false;
    hashes_.push_back(bikeStateHash());
    return true;
}

} // namespace replay
