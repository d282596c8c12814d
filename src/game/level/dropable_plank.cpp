#include "game/level/dropable_plank.h"

using namespace engine;

void DropablePlank::onStart() {
    rb = gameObject().getComponent<Rigidbody>();
}

void DropablePlank::onCollisionEnter(const Collision&) {
    invoke(&DropablePlank::Drop, kDropDelay);
}

void DropablePlank::Drop() {
    // A second scheduled call finds the plank already falling and changes nothing.
    if (!rb) return;
    rb->setUseGravity(true);
    rb->setIsKinematic(false);
}
