/*
 * Follows the target in the side view by copying its x and y each frame, and moves the shadow
 * focus along with it.
 */
#include "game/bike/camera_follow_2d.h"

#include "game/bike/shadow_focus.h"

#include <algorithm>
#include <glm/gtc/quaternion.hpp>

using namespace engine;

void CameraFollow2D::onStart() {
    cam = &gameObject();
}

void CameraFollow2D::onUpdate() {
    if (!target || !cam) return;
    Transform& t = cam->transform();
    const glm::vec3 p = target->transform().position();
    t.setPosition({p.x, p.y, t.position().z});
    focusShadows(p);
}
