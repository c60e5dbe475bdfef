#pragma once
// A shot of the kit's weapons: flies along its forward axis in physics steps, casting a ray
// over each step's path, and on the first collider that is not its shooter's it deals its
// damage to the DamageManager of that collider's object or a parent, leaves its impact
// effect and goes. It passes through aircraft of its shooter's side (a DamageManager on an
// object tagged as the shooter), so a formation does not shoot its own down. A seeking
// projectile turns towards its target as it flies.

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Template.h"

namespace kits {

class Projectile : public engine::Component {
 public:
  /// Units per second.
  float Speed = 300;
  /// Seconds before it goes without a hit.
  float LifeTime = 2;
  int Damage = 10;
  /// The shooter's root object: never hit, and told to the victim as the killer.
  engine::Ref<engine::GameObject> Owner;
  /// Seeking: turned towards this object at TurnRate degrees per second while it lives.
  engine::Ref<engine::GameObject> Target;
  float TurnRate = 0;
  /// Left at the point of impact; optional.
  engine::TemplateRef ImpactEffect;

  void onStart() override;
  void onPhysicsStep() override;
  std::string typeName() const override { return "Projectile"; }

 private:
  bool done_ = false;
};

}  // namespace kits
