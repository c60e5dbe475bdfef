#pragma once
// A stand-in bystander until the real one lands: she paces between two path markers that
// the level's layout supplies. A hit on her fails the level two seconds later.

#include "engine/core/Component.h"

class PlaceholderBystander : public engine::Component {
 public:
  engine::Ref<engine::GameObject> pathA;
  engine::Ref<engine::GameObject> pathB;
  /// Metres per second.
  float speed = 0.5f;
  bool dead = false;

  /// A shot hit her.
  void Hit();

  void onUpdate() override;
  std::string typeName() const override { return "PlaceholderBystander"; }

 private:
  bool towardsB_ = true;
  bool placed_ = false;
};
