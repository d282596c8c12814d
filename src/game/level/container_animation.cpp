/*
 * Contact raises IsDown on this object's animator; this class never lowers it.
 */
#include "game/level/container_animation.h"

using namespace engine;

void ContainerAnimation::onCollisionEnter(const Collision&) {
    if (auto* anim = gameObject().getComponent<Animator>()) anim->setBool("IsDown", true);
}
