/*
 * Contact here raises IsUp on the linked container's animator, not its own.
 */
#include "game/level/container_rotate_up.h"

using namespace engine;

void ContainerRotateUp::onCollisionEnter(const Collision&) {
    if (!ContainerToRotate) return;
    if (auto* anim = ContainerToRotate->getComponent<Animator>()) anim->setBool("IsUp", true);
}
