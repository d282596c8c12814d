/*
 * Stores position, rotation and scale relative to the parent and derives world values by walking
 * up the parent chain on each call, without a cache. World setters convert their argument into the
 * parent's space and end in the local setters, which call touch() to raise the change counter here
 * and in all descendants. Parent and child links are plain pointers that setParent() updates on
 * both sides before it restores the world values and informs the owner.
 */
#include "engine/core/transform.h"

#include "engine/core/game_object.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/euler_angles.hpp>

namespace engine {
namespace {
float wrapDegrees(float d) {
    float w = std::fmod(d, 360.0f);
    // fmod keeps the sign, so -90 stays -90 here and becomes 270. A tiny negative such as -1e-9
    // rounds to exactly 360 in the addition, which the next line brings back to 0.
    if (w < 0.0f) w += 360.0f;
    if (w >= 360.0f) w -= 360.0f;
    // Values within float noise of a full turn read as 0, not 359.99998.
    if (360.0f - w < 1e-4f) w = 0.0f;
    return w;
}
} // namespace

glm::quat Transform::fromEuler(const glm::vec3& d) {
    const glm::vec3 r = glm::radians(d);
    // Builds Ry * Rx * Rz, so a vector is turned by z first. toEuler() must extract in the same
    // order for the two to undo each other.
    return glm::quat_cast(glm::eulerAngleYXZ(r.y, r.x, r.z));
}

glm::vec3 Transform::toEuler(const glm::quat& q) {
    float y = 0, x = 0, z = 0;
    glm::extractEulerAngleYXZ(glm::mat4_cast(glm::normalize(q)), y, x, z);
    return {wrapDegrees(glm::degrees(x)), wrapDegrees(glm::degrees(y)), wrapDegrees(glm::degrees(z))};
}

// Recurses because a change here also alters the world values of every descendant; the cost of any
// setter therefore grows with the subtree.
void Transform::touch() {
    ++changes_;
    for (auto* c : children_)
        c->touch();
}

void Transform::setLocalPosition(const glm::vec3& p) {
    localPosition_ = p;
    touch();
}
void Transform::setLocalRotation(const glm::quat& q) {
    // Normalising on each store keeps rounding from building up when rotations are multiplied
    // again and again.
    localRotation_ = glm::normalize(q);
    touch();
}
void Transform::setLocalScale(const glm::vec3& s) {
    localScale_ = s;
    touch();
}
glm::vec3 Transform::localEulerAngles() const {
    return toEuler(localRotation_);
}
void Transform::setLocalEulerAngles(const glm::vec3& d) {
    setLocalRotation(fromEuler(d));
}

glm::mat4 Transform::localMatrix() const {
    // Translation * rotation * scale: a point is scaled first, then turned, then moved.
    glm::mat4 m = glm::translate(glm::mat4(1.0f), localPosition_);
    m *= glm::mat4_cast(localRotation_);
    return glm::scale(m, localScale_);
}

glm::mat4 Transform::localToWorldMatrix() const {
    return parent_ ? parent_->localToWorldMatrix() * localMatrix() : localMatrix();
}
glm::mat4 Transform::worldToLocalMatrix() const {
    return glm::inverse(localToWorldMatrix());
}

glm::vec3 Transform::position() const {
    return parent_ ? parent_->transformPoint(localPosition_) : localPosition_;
}
glm::quat Transform::rotation() const {
    return parent_ ? glm::normalize(parent_->rotation() * localRotation_) : localRotation_;
}
// Multiplies scales component by component and ignores the rotations between levels. Under a
// rotated parent with uneven scale it can therefore differ from what the matrix does.
glm::vec3 Transform::lossyScale() const {
    return parent_ ? parent_->lossyScale() * localScale_ : localScale_;
}

void Transform::setPosition(const glm::vec3& p) {
    setLocalPosition(parent_ ? parent_->inverseTransformPoint(p) : p);
}
void Transform::setRotation(const glm::quat& q) {
    // World rotation is parent * local, so the local one is inverse(parent) * q.
    setLocalRotation(parent_ ? glm::inverse(parent_->rotation()) * q : q);
}
void Transform::setPositionAndRotation(const glm::vec3& p, const glm::quat& q) {
    // The order is free, as position does not depend on this transform's own rotation. Each call
    // touches the subtree, so changeCount() rises by two.
    setPosition(p);
    setRotation(q);
}
glm::vec3 Transform::eulerAngles() const {
    return toEuler(rotation());
}
void Transform::setEulerAngles(const glm::vec3& d) {
    setRotation(fromEuler(d));
}

glm::vec3 Transform::right() const {
    return rotation() * glm::vec3(1, 0, 0);
}
glm::vec3 Transform::up() const {
    return rotation() * glm::vec3(0, 1, 0);
}
glm::vec3 Transform::forward() const {
    return rotation() * glm::vec3(0, 0, 1);
}

void Transform::translate(const glm::vec3& delta, Space space) {
    // A Self delta is turned but not scaled: (0, 0, 2) moves two world units along forward()
    // whatever the object's scale.
    setPosition(position() + (space == Space::Self ? rotation() * delta : delta));
}

void Transform::rotate(const glm::vec3& eulerDegrees, Space space) {
    const glm::quat q = fromEuler(eulerDegrees);
    // Multiplying on the right turns about the object's own axes, on the left about the world's.
    if (space == Space::Self)
        setLocalRotation(localRotation_ * q);
    else
        setRotation(q * rotation());
}

void Transform::rotate(const glm::vec3& axis, float degrees, Space space) {
    const glm::quat q = glm::angleAxis(glm::radians(degrees), glm::normalize(axis));
    if (space == Space::Self)
        setLocalRotation(localRotation_ * q);
    else
        setRotation(q * rotation());
}

void Transform::rotateAround(const glm::vec3& point, const glm::vec3& axis, float degrees) {
    const glm::quat q = glm::angleAxis(glm::radians(degrees), glm::normalize(axis));
    // Turns the offset from the point. With the point at the origin, axis +y and 90 degrees, a
    // position of (1, 0, 0) moves to (0, 0, -1). The rotation below gets the same turn, so the
    // object keeps its facing relative to the point.
    setPosition(point + q * (position() - point));
    setRotation(q * rotation());
}

void Transform::lookAt(const glm::vec3& target, const glm::vec3& worldUp) {
    const glm::vec3 dir = target - position();
    // A target at the object's own position gives no direction to normalise, so the rotation is
    // left alone.
    if (glm::length(dir) < 1e-6f) return;
    // quatLookAtLH points +z at the target, matching forward().
    setRotation(glm::quatLookAtLH(glm::normalize(dir), worldUp));
}

glm::vec3 Transform::transformPoint(const glm::vec3& p) const {
    return glm::vec3(localToWorldMatrix() * glm::vec4(p, 1.0f));
}
glm::vec3 Transform::inverseTransformPoint(const glm::vec3& p) const {
    return glm::vec3(worldToLocalMatrix() * glm::vec4(p, 1.0f));
}
// Applies rotation only, so the length is kept; transformPoint() also applies scale and position.
glm::vec3 Transform::transformDirection(const glm::vec3& d) const {
    return rotation() * d;
}
glm::vec3 Transform::inverseTransformDirection(const glm::vec3& d) const {
    return glm::inverse(rotation()) * d;
}

void Transform::setParent(Transform* parent, bool worldPositionStays) {
    if (parent == parent_ || parent == this) return;
    if (parent && parent->isChildOf(*this)) return; // would make a cycle
    // These must be read before the links change, since they are derived through the old parent.
    const glm::vec3 wp = position();
    const glm::quat wr = rotation();
    const glm::vec3 ws = lossyScale();
    if (parent_) {
        auto& sib = parent_->children_;
        sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
    }
    parent_ = parent;
    if (parent_) parent_->children_.push_back(this);
    GameObject::structureChanged();
    // Without this branch the local values stay as they are and the object takes its place
    // relative to the new parent.
    if (worldPositionStays) {
        setPosition(wp);
        setRotation(wr);
        const glm::vec3 ps = parent_ ? parent_->lossyScale() : glm::vec3(1.0f);
        // Divides by the magnitude and then restores the sign: world 6 under a parent scale of -2
        // gives 6 / 2 * -1 = -3. The floor of 1e-6 avoids dividing by zero; a parent scale of 0
        // has sign 0, so the local scale becomes 0.
        localScale_ = ws / glm::max(glm::abs(ps), glm::vec3(1e-6f)) * glm::sign(ps);
    }
    // Needed even after the setters above, because the scale was written straight to its field.
    touch();
    owner_->onParentChanged();
}

Transform* Transform::find(std::string_view path) const {
    const Transform* at = this;
    while (!path.empty()) {
        const auto slash = path.find('/');
        // With no slash left, substr takes the whole rest. For "a/b" the first pass looks for "a"
        // and the second for "b" among its children.
        const std::string_view name = path.substr(0, slash);
        const Transform* next = nullptr;
        for (auto* c : at->children_)
            if (c->gameObject().name == name) {
                // The first match in sibling order wins and there is no backtracking: with two
                // children named "a", "a/b" searches only the first.
                next = c;
                break;
            }
        if (!next) return nullptr;
        at = next;
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    // Still at the start means the path was empty, which counts as not found.
    return at == this ? nullptr : const_cast<Transform*>(at);
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->parent_)
        t = t->parent_;
    return t;
}

// The walk starts at this transform, so a transform counts as a child of itself; deeper
// descendants count too.
bool Transform::isChildOf(const Transform& other) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == &other) return true;
    return false;
}

std::size_t Transform::siblingIndex() const {
    if (!parent_) return 0;
    const auto& sib = parent_->children_;
    return std::size_t(std::find(sib.begin(), sib.end(), this) - sib.begin());
}

void Transform::setSiblingIndex(std::size_t index) {
    if (!parent_) return;
    auto& sib = parent_->children_;
    // Removal comes first, so the index refers to the list without this transform: in a, b, c,
    // moving a to 1 gives b, a, c.
    sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
    // Clamping turns any larger index into "last", which setAsLastSibling() relies on.
    index = std::min(index, sib.size());
    sib.insert(sib.begin() + std::ptrdiff_t(index), this);
}
void Transform::setAsLastSibling() {
    setSiblingIndex(SIZE_MAX);
}
void Transform::setAsFirstSibling() {
    setSiblingIndex(0);
}

} // namespace engine
