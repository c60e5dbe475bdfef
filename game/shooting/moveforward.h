#pragma once
// Chases the first bottle of the scene: each frame this object and the bullet model turn
// towards it and move forwards by a fixed distance (per frame, not per second).

#include "engine/core/Component.h"

class moveforward : public engine::Component {
 public:
  /// Units per frame of this object and of the bullet model.
  float speed = 0;
  float speedbullet = 0;
  /// The bottle chased (the first object tagged "BreakableGlass" when it starts).
  engine::Ref<engine::GameObject> position;
  /// The bullet model.
  engine::Ref<engine::GameObject> bullet;

  void onStart() override;
  void onUpdate() override;
  std::string typeName() const override { return "moveforward"; }
};
