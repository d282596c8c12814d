/*
 * Starts prop motion from physics callbacks, either by releasing a rigid body after a delay or by
 * playing a clip or setting an animator parameter. The container handlers look their animator up
 * on each contact, while the plank and the rotating ramp cache theirs in onStart.
 */
#include "game/level/level_props.h"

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
    // Gravity has no effect on a kinematic body, so the plank falls only once both settings have
    // changed.
    rb->setUseGravity(true);
    rb->setIsKinematic(false);
}

void RampDownAnimatorControl::contact() {
    // Trigger and collision contacts share this counter, so whichever comes first uses up the
    // single play.
    if (count == 0 && rampDown)
        if (auto* clips = rampDown->getComponent<Animation>()) clips->play();
    ++count;
}

void RampRotateReset::onStart() {
    Anim = gameObject().getComponent<Animator>();
}

void RampRotateReset::onTriggerEnter(Collider&) {
    if (Anim) Anim->setTrigger("Start");
}

void ContainerAnimation::onCollisionEnter(const Collision&) {
    if (auto* anim = gameObject().getComponent<Animator>()) anim->setBool("IsDown", true);
}

void ContainerRotateAnimationControl::onCollisionEnter(const Collision&) {
    if (auto* anim = gameObject().getComponent<Animator>()) anim->setBool("IsRotate", true);
}

void ContainerRotateUp::onCollisionEnter(const Collision&) {
    if (!ContainerToRotate) return;
    if (auto* anim = ContainerToRotate->getComponent<Animator>()) anim->setBool("IsUp", true);
}
