#pragma once
// Bursts its object's model into flying triangles: one object per triangle ("Tri0", "Tri1",
// ...), drawn from both sides in the model's material, with a box collider and a body
// without gravity, blown apart from the object's centre and set spinning; then the object
// itself goes.

#include "engine/core/Component.h"

class ExplodeMesh : public engine::Component {
 public:
  /// Blast force and radius at the object's position.
  static constexpr float kForce = 100;
  static constexpr float kRadius = 100;

  /// Makes the triangles and destroys this object (nothing without a mesh renderer and mesh).
  void DivideMesh();

  const engine::MethodTable& methods() const override;
  std::string typeName() const override { return "ExplodeMesh"; }
};
