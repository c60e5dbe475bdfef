#pragma once
// Position, rotation and scale of a scene object, relative to its parent, and the
// object hierarchy. Conventions: +Y up, +Z forward, +X right; angles in degrees.

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class GameObject;

enum class Space { Self, World };

class Transform {
 public:
  explicit Transform(GameObject& owner) : owner_(&owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  GameObject& gameObject() const { return *owner_; }

  // [SECTION] Local pose (relative to the parent)
  vec3 localPosition() const { return localPosition_; }
  void setLocalPosition(vec3 p) {
    localPosition_ = p;
    touch();
  }
  quat localRotation() const { return localRotation_; }
  void setLocalRotation(quat q) {
    localRotation_ = glm::normalize(q);
    touch();
  }
  vec3 localScale() const { return localScale_; }
  void setLocalScale(vec3 s) {
    localScale_ = s;
    touch();
  }
  /// Local rotation as Euler angles in degrees, each in [0, 360).
  vec3 localEulerAngles() const { return quatToEuler(localRotation_); }
  void setLocalEulerAngles(vec3 degrees) {
    localRotation_ = eulerToQuat(degrees);
    touch();
  }

  // [SECTION] World pose
  vec3 position() const;
  void setPosition(vec3 p);
  quat rotation() const;
  void setRotation(quat q);
  vec3 eulerAngles() const { return quatToEuler(rotation()); }
  void setEulerAngles(vec3 degrees) { setRotation(eulerToQuat(degrees)); }
  /// World scale, ignoring the shear that rotated non-uniform parents would add.
  vec3 lossyScale() const;
  glm::mat4 localMatrix() const;
  glm::mat4 localToWorld() const;
  glm::mat4 worldToLocal() const { return glm::inverse(localToWorld()); }

  /// Unit axes of the object in world space.
  vec3 forward() const { return rotation() * vec3(0, 0, 1); }
  vec3 right() const { return rotation() * vec3(1, 0, 0); }
  vec3 up() const { return rotation() * vec3(0, 1, 0); }

  // [SECTION] Hierarchy
  Transform* parent() const { return parent_; }
  /// Re-parents (nullptr: to the scene root). keepWorldPose keeps where the object is in
  /// the world; otherwise its local pose is kept and it moves with the new parent.
  void setParent(Transform* parent, bool keepWorldPose = true);
  std::size_t childCount() const { return children_.size(); }
  /// The i-th child in order, or nullptr when out of range.
  Transform* child(std::size_t i) const { return i < children_.size() ? children_[i] : nullptr; }
  const std::vector<Transform*>& children() const { return children_; }
  /// A descendant by name, "a/b" for a path through children; nullptr when none.
  Transform* find(std::string_view path) const;
  Transform& root();
  std::size_t siblingIndex() const;
  void setSiblingIndex(std::size_t index);
  void setAsLastSibling() { setSiblingIndex(SIZE_MAX); }
  void setAsFirstSibling() { setSiblingIndex(0); }
  bool isChildOf(const Transform& ancestor) const;

  // [SECTION] Motion
  /// Moves by `delta`, given in the object's own axes (Self) or in world axes.
  void translate(vec3 delta, Space space = Space::Self);
  /// Rotates by Euler angles in degrees about the object's own axes or world axes.
  void rotate(vec3 eulerDegrees, Space space = Space::Self);
  void rotate(vec3 axis, float degrees, Space space = Space::Self);
  void rotateAround(vec3 point, vec3 axis, float degrees);
  /// Turns so that forward points at `target`, with up as close to `worldUp` as it can be.
  void lookAt(vec3 target, vec3 worldUp = vec3(0, 1, 0));

  vec3 transformPoint(vec3 p) const;
  vec3 inverseTransformPoint(vec3 p) const;
  /// Rotates a direction from local to world (no scale).
  vec3 transformDirection(vec3 d) const { return rotation() * d; }
  vec3 inverseTransformDirection(vec3 d) const { return glm::inverse(rotation()) * d; }
  /// Rotates and scales a vector from local to world.
  vec3 transformVector(vec3 v) const;
  vec3 inverseTransformVector(vec3 v) const;

  // [SECTION] Change stamps
  // Every change of a local pose or of a parent takes the next tick of one clock shared by all
  // transforms (game thread only). Whoever caches a world pose keeps the clock's reading from
  // when it looked: the pose is still the same while neither the object nor any of its parents
  // changed after that reading. Setting a value equal to the old one still counts as a change.
  /// The clock now.
  static std::uint64_t changeClock() { return clock_; }
  /// When this object's own local pose or parent last changed.
  std::uint64_t changeStamp() const { return stamp_; }
  /// Whether this object or a parent changed after the clock read `reading`.
  bool changedSince(std::uint64_t reading) const {
    for (const Transform* t = this; t; t = t->parent_)
      if (t->stamp_ > reading) return true;
    return false;
  }

 private:
  friend class GameObject;
  friend class Engine;
  void detachFromParent();
  void touch() { stamp_ = ++clock_; }

  static inline std::uint64_t clock_ = 0;

  GameObject* owner_;
  Transform* parent_ = nullptr;
  std::uint64_t stamp_ = ++clock_;  // a new object counts as a change; beside parent_ for changedSince
  std::vector<Transform*> children_;
  vec3 localPosition_{0.0f};
  quat localRotation_{1, 0, 0, 0};
  vec3 localScale_{1.0f};
};

}  // namespace engine
