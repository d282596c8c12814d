/*
 * Contact raises IsRotate on this object's own animator, if it has one.
 */
#include "game/level/container_rotate_animation_control.h"

using namespace engine;

void ContainerRotateAnimationControl::onCollisionEnter(const Collision&) {
    if (auto* anim = gameObject().getComponent<Animator>()) anim->setBool("IsRotate", true);
}
