#pragma once
// Fires the gun by itself when a bottle is straight ahead: each physics step a ray of 1500
// units from the object along its forward direction; a hit on a collider tagged
// "BreakableGlass" pulls the trigger (the gun's own fire-rate and state checks still apply).

#include "engine/core/Component.h"
#include "engine/physics/Physics.h"

class DetectTarget : public engine::Component {
 public:
  static constexpr float kRange = 1500;

  /// The scene's marker of the ray's start; the ray itself starts at this object.
  engine::Ref<engine::GameObject> RayPosition;
  /// The last ray hit.
  engine::RaycastHit hit;

  void onPhysicsStep() override;
  std::string typeName() const override { return "DetectTarget"; }
};
