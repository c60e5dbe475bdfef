#pragma once
// Base of the colliders. A collider is the shape of its object in the physics world; it sits
// on its object's layer (ray-cast masks) and is in the world while it is enabled and its
// object is active. Colliders on an object with a Rigidbody, or on the children of one, form
// that body's one compound shape; a collider with no body on itself or its parents is static.
// A trigger collider collides with nothing: it reports overlaps through onTriggerEnter and
// onTriggerExit, delivered to the components of both objects (and of the bodies they move
// with) after the world steps, when at least one of the two moves with a body.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class Rigidbody;

namespace physics_detail {
struct ColliderSlot;
class WorldImpl;
}  // namespace physics_detail

class Collider : public Component {
 public:
  /// What the world builds for a collider: sizes in the object's own (unscaled) units.
  struct Shape {
    enum class Kind { Box, Sphere, Capsule, Mesh, Character };
    Kind kind = Kind::Box;
    vec3 center{0.0f};
    vec3 size{1.0f};                              // box: full size along each axis
    float radius = 0.5f;                          // sphere, capsule, character
    float height = 2.0f;                          // capsule, character: full height, caps included
    int axis = 1;                                 // capsule: 0 x, 1 y, 2 z
    const std::vector<vec3>* vertices = nullptr;  // mesh
    const std::vector<int>* indices = nullptr;    // mesh: three per triangle
  };

  Collider() = default;
  ~Collider() override;

  /// Whether it only reports overlaps instead of colliding.
  bool isTrigger() const { return trigger_; }
  void setTrigger(bool on);
  /// The body this collider moves with (the nearest enabled Rigidbody on its object or a
  /// parent), or nullptr for a static collider.
  virtual Rigidbody* attachedRigidbody() const;
  /// The point of the collider's volume nearest to `point`, in world space (`point` itself when inside).
  virtual vec3 closestPoint(vec3 point) const = 0;
  /// The shape the world builds (engine/physics use).
  virtual Shape shape() const = 0;
  /// Whether the world holds this collider now (enabled, its object active).
  bool inWorld() const { return slot_ != nullptr; }

  void onEnable() final;
  void onDisable() final;

 protected:
  /// Subclasses call this after a size or centre changed: the world rebuilds the shape.
  void shapeChanged();
  /// The collider's object-to-world matrix (scale included).
  glm::mat4 worldMatrix() const;

 private:
  friend class physics_detail::WorldImpl;
  physics_detail::ColliderSlot* slot_ = nullptr;
  bool trigger_ = false;
};

}  // namespace engine
