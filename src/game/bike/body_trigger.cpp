/*
 * Turns the tag of a touched volume into the outcome of the ride, passed on through shared flags.
 * On a crash it only raises the flag; the controller's next update takes the rider off the bike.
 */
#include "game/bike/body_trigger.h"

#include "engine/core/log.h"

using namespace engine;

namespace {

bool isHarmless(const std::string& tag) {
    return tag == "Checkpoint" || tag == "Coin" || tag == "tata" || tag == "Player";
}

} // namespace

void BodyTrigger::onStart() {
    finish = false;
    // The volume sits inside the body part that carries it; they must not report each other.
    auto* own = gameObject().getComponent<Collider>();
    Transform* parent = transform().parent();
    auto* carrier = parent ? parent->gameObject().getComponent<Collider>() : nullptr;
    if (own && carrier) Physics::ignoreCollision(*own, *carrier, true);
}

void BodyTrigger::onTriggerEnter(Collider& other) {
    const std::string& tag = other.gameObject().tag;
    // Finishing needs an uncrashed bike. After a crash this volume falls through to the end, where
    // the crash flag is already set and nothing happens.
    if (tag == "Finish" && !Motorcycle_Controller::crash) {
        StopBike();
        finish = true;
        run::ride.finishReached = true;
        // Also keeps the wheels locked: the controller's physics step returns early and so never
        // lifts the freeze that StopBike set.
        Motorcycle_Controller::isControllable = false;
        return;
    }
    if (tag == "Oppo") {
        if (OppoBikesBody) {
            auto* oppo =
                OppoBikesBody->transform().root()->gameObject().getComponent<Motorcycle_Controller>();
            if (oppo && oppo->rearWheel) setFreezeRotation(*oppo->rearWheel, true);
        }
        Log::debug("Commmpppp");
        return;
    }
    if (isHarmless(tag)) return;
    if (!Motorcycle_Controller::crash) {
        Motorcycle_Controller::crash = true;
        gameObject().setActive(false);
    }
}

// Clears the spin first, then freezes rotation so that ground contact cannot start the wheels
// turning again.
void BodyTrigger::StopBike() {
    if (!controller) return;
    for (auto* wheel : {controller->rearWheel.get(), controller->frontWheel.get()})
        if (wheel) wheel->setAngularVelocity(glm::vec3(0.0f));
    for (auto* wheel : {controller->rearWheel.get(), controller->frontWheel.get()})
        if (wheel) setFreezeRotation(*wheel, true);
}
