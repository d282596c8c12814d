/*
 * Caches the animator at start and fires its "Start" trigger on entry.
 */
#include "game/level/ramp_rotate_reset.h"

using namespace engine;

void RampRotateReset::onStart() {
    Anim = gameObject().getComponent<Animator>();
}

void RampRotateReset::onTriggerEnter(Collider&) {
    if (Anim) Anim->setTrigger("Start");
}
