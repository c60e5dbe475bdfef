/*
 * Computes world poses on demand by walking up the parent links, and turns world-space writes back
 * into the local pose, which is the only pose stored. Writes go through touch(), so caches that
 * compare change stamps notice them. The links are kept on both sides, parent_ here and children_
 * in the parent, and setParent and detachFromParent change the two together. Objects without a
 * parent leave their order to the owning GameObject.
 */
#include "engine/core/Transform.h"

#include <algorithm>
#include <cassert>

#include "engine/core/GameObject.h"

namespace engine {

glm::mat4 Transform::localMatrix() const { return poseMatrix(localPosition_, localRotation_, localScale_); }

glm::mat4 Transform::localToWorld() const {
  return parent_ ? parent_->localToWorld() * localMatrix() : localMatrix();
}

// An object's own rotation and scale don't move its origin, so only the parent's matrix is
// applied.
vec3 Transform::position() const {
  return parent_ ? vec3(parent_->localToWorld() * vec4(localPosition_, 1.0f)) : localPosition_;
}

void Transform::setPosition(vec3 p) {
  localPosition_ = parent_ ? vec3(parent_->worldToLocal() * vec4(p, 1.0f)) : p;
  touch();
}

quat Transform::rotation() const { return parent_ ? parent_->rotation() * localRotation_ : localRotation_; }

// Takes the parent's turn out from the left: under a parent turned 90 degrees about Y, a world
// rotation of 90 about Y is stored as no local rotation. Normalizing keeps rounding errors from
// building up.
void Transform::setRotation(quat q) {
  localRotation_ = glm::normalize(parent_ ? glm::inverse(parent_->rotation()) * q : q);
  touch();
}

vec3 Transform::lossyScale() const { return parent_ ? parent_->lossyScale() * localScale_ : localScale_; }

void Transform::setParent(Transform* parent, bool keepWorldPose) {
  assert(parent != this && "An object cannot be its own parent");
  if (parent == parent_) return;
  // isChildOf also counts the object itself, so this stops self-parenting where the assert is
  // compiled out.
  if (parent && parent->isChildOf(*this)) return;  // would make a cycle
  // The world pose must be read before detaching, since it is worked out through the old parent.
  const vec3 worldPos = position();
  const quat worldRot = rotation();
  const vec3 worldScale = lossyScale();
  detachFromParent();
  parent_ = parent;
  touch();
  if (parent_) parent_->children_.push_back(this);
  if (keepWorldPose) {
    setPosition(worldPos);
    setRotation(worldRot);
    // A world scale of 6 under a parent scale of 2 is stored as 3. On an axis where the parent's
    // scale is 0, the world value is stored as it is, to avoid dividing by zero.
    const vec3 ps = parent_ ? parent_->lossyScale() : vec3(1.0f);
    localScale_ = vec3(ps.x != 0 ? worldScale.x / ps.x : worldScale.x, ps.y != 0 ? worldScale.y / ps.y : worldScale.y,
                       ps.z != 0 ? worldScale.z / ps.z : worldScale.z);
  }
  owner_->hierarchyChanged();
}

void Transform::detachFromParent() {
  if (!parent_) return;
  auto& siblings = parent_->children_;
  siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  parent_ = nullptr;
  touch();
}

Transform* Transform::find(std::string_view path) const {
  const auto slash = path.find('/');
  const std::string_view head = path.substr(0, slash);
  for (Transform* c : children_) {
    if (c->owner_->name() != head) continue;
    if (slash == std::string_view::npos) return c;
    // The search goes on after a failed branch: with two children named "a", "a/b" is found even
    // if only the second has a "b".
    if (Transform* found = c->find(path.substr(slash + 1))) return found;
  }
  return nullptr;
}

Transform& Transform::root() { return parent_ ? parent_->root() : *this; }

std::size_t Transform::siblingIndex() const {
  if (!parent_) return owner_->rootIndex();
  const auto& s = parent_->children_;
  return static_cast<std::size_t>(std::find(s.begin(), s.end(), this) - s.begin());
}

void Transform::setSiblingIndex(std::size_t index) {
  if (!parent_) {
    owner_->setRootIndex(index);
    return;
  }
  auto& s = parent_->children_;
  s.erase(std::remove(s.begin(), s.end(), this), s.end());
  // The index counts places after the removal: in A, B, C, moving A to 1 gives B, A, C. Larger
  // values clamp to the end. No touch() is needed, as sibling order doesn't affect poses.
  s.insert(s.begin() + static_cast<std::ptrdiff_t>(std::min(index, s.size())), this);
}

bool Transform::isChildOf(const Transform& ancestor) const {
  for (const Transform* t = this; t; t = t->parent_)
    if (t == &ancestor) return true;
  return false;
}

void Transform::translate(vec3 delta, Space space) {
  setPosition(position() + (space == Space::Self ? rotation() * delta : delta));
}

void Transform::rotate(vec3 eulerDegrees, Space space) {
  const quat r = eulerToQuat(eulerDegrees);
  if (space == Space::Self) {
    // Multiplying on the right turns about the object's own axes; the World branch multiplies on
    // the left.
    localRotation_ = glm::normalize(localRotation_ * r);
    touch();
  } else {
    setRotation(r * rotation());
  }
}

void Transform::rotate(vec3 axis, float degrees, Space space) {
  if (glm::length(axis) == 0) return;
  const quat r = angleAxis(degrees, axis);
  if (space == Space::Self) {
    localRotation_ = glm::normalize(localRotation_ * r);
    touch();
  } else {
    setRotation(r * rotation());
  }
}

void Transform::rotateAround(vec3 point, vec3 axis, float degrees) {
  if (glm::length(axis) == 0) return;
  const quat r = angleAxis(degrees, axis);
  // Swings the offset from the point: (3,0,0) turned 180 degrees about Y around (1,0,0) lands at
  // (-1,0,0).
  setPosition(point + r * (position() - point));
  setRotation(r * rotation());
}

void Transform::lookAt(vec3 target, vec3 worldUp) {
  const vec3 dir = target - position();
  // At the target itself there is no direction to face, so the rotation stays.
  if (glm::length(dir) < 1e-6f) return;
  setRotation(lookRotation(dir, worldUp));
}

vec3 Transform::transformPoint(vec3 p) const { return vec3(localToWorld() * vec4(p, 1.0f)); }
vec3 Transform::inverseTransformPoint(vec3 p) const { return vec3(worldToLocal() * vec4(p, 1.0f)); }
// w = 0 leaves out the translation that points get with w = 1.
vec3 Transform::transformVector(vec3 v) const { return vec3(localToWorld() * vec4(v, 0.0f)); }
vec3 Transform::inverseTransformVector(vec3 v) const { return vec3(worldToLocal() * vec4(v, 0.0f)); }

}  // namespace engine
