#include "engine/ik/limb_ik.h"

#include <algorithm>
#include <cmath>
#include <glm/gtx/quaternion.hpp>

namespace engine {
namespace {

glm::vec3 safeNormalize(const glm::vec3& v, const glm::vec3& fallback) {
    const float len = glm::length(v);
    return len > 1e-6f ? v / len : fallback;
}

// A unit vector perpendicular to `axis`, as close to `hint` as possible.
glm::vec3 perpendicular(const glm::vec3& axis, const glm::vec3& hint) {
    glm::vec3 p = hint - axis * glm::dot(hint, axis);
    if (glm::length(p) < 1e-5f) {
        const glm::vec3 other = std::fabs(axis.y) < 0.9f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0);
        p = other - axis * glm::dot(other, axis);
    }
    return glm::normalize(p);
}

// Turns a bone object about its own world position so that `from` (a point it carries)
// ends up on the ray toward `to`.
void aimBone(GameObject& bone, const glm::vec3& from, const glm::vec3& to) {
    Transform& t = bone.transform();
    const glm::vec3 pivot = t.position();
    const glm::vec3 a = from - pivot, b = to - pivot;
    if (glm::length(a) < 1e-6f || glm::length(b) < 1e-6f) return;
    const glm::quat q = glm::rotation(glm::normalize(a), glm::normalize(b));
    t.setRotation(glm::normalize(q * t.rotation()));
}

} // namespace

LimbSolution solveTwoBone(const glm::vec3& root, const glm::vec3& mid, const glm::vec3& end,
                          const glm::vec3& target, const glm::vec3& pole) {
    const float a = glm::length(mid - root);
    const float b = glm::length(end - mid);
    const glm::vec3 toTarget = target - root;
    const glm::vec3 dir = safeNormalize(toTarget, safeNormalize(end - root, {0, -1, 0}));
    const float reachMin = std::fabs(a - b) + 1e-4f;
    const float reachMax = std::max(a + b - 1e-4f, reachMin);
    const float d = std::clamp(glm::length(toTarget), reachMin, reachMax);

    // Law of cosines: how far along `dir` the middle joint sits and how far it bends out.
    const float along = (a * a - b * b + d * d) / (2.0f * d);
    const float out = std::sqrt(std::max(a * a - along * along, 0.0f));
    const glm::vec3 bend = perpendicular(dir, pole - root);
    LimbSolution s;
    s.mid = root + dir * along + bend * out;
    s.end = root + dir * d;
    return s;
}

void solveLimb(IKLimb& limb, const glm::vec3& target, float weight) {
    if (!limb.valid() || weight <= 0.0f) return;
    weight = std::min(weight, 1.0f);
    const glm::vec3 root = limb.upper->transform().position();
    const glm::vec3 mid = limb.lower->transform().position();
    const glm::vec3 end = limb.end->transform().position();
    const glm::vec3 goal = end + (target - end) * weight;
    // Without a pole the limb bends the way it already does.
    glm::vec3 pole = limb.pole ? limb.pole->transform().position() : mid;
    if (!limb.pole && glm::length(glm::cross(mid - root, end - root)) < 1e-6f)
        pole = mid + glm::vec3(0, 0, 1);
    const LimbSolution s = solveTwoBone(root, mid, end, goal, pole);

    aimBone(*limb.upper, mid, s.mid);
    // The lower bone moved with the upper one; aim it from where it is now.
    aimBone(*limb.lower, limb.end->transform().position(), s.end);
}

} // namespace engine
