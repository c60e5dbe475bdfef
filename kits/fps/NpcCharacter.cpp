/*
 * Counts hit points down and, once they are spent, runs a death a single time: bindings first,
 * then the fall animation and a delayed removal.
 */
#include "kits/fps/NpcCharacter.h"

#include <algorithm>

#include "engine/core/Engine.h"

namespace kits {

void NpcCharacter::ApplyDamage(float damage) {
  if (dead_ || damage <= 0) return;
  HP -= damage;
  if (HP > 0) return;
  // Set before the bindings run, so damage dealt from inside one returns at the guard.
  dead_ = true;
  onDeath.invoke({}, gameObject().name());
  if (!getComponent<FallOver>()) gameObject().addComponent<FallOver>();
  engine::destroy(&gameObject(), DeathDelay);
}

const engine::MethodTable& NpcCharacter::methods() const {
  static const auto table = engine::MethodTable::of<NpcCharacter>(
      "NpcCharacter", [](auto& t) { t.call("ApplyDamage", &NpcCharacter::ApplyDamage); });
  return table;
}

void FallOver::onStart() {
  start_ = transform().localRotation();
  from_ = transform().localPosition();
}

void FallOver::onUpdate() {
  if (t_ >= 1) return;
  t_ = FallTime > 0 ? std::min(1.0f, t_ + engine::Time::deltaTime() / FallTime) : 1.0f;
  const float k = t_ * t_;  // falls faster as it goes, like a drop
  // Built from the stored start pose, so rounding does not pile up: halfway, k is 0.25 and 88
  // degrees gives 22.
  transform().setLocalRotation(start_ * engine::angleAxis(Angle * k, engine::vec3(0, 0, 1)));
  transform().setLocalPosition(from_ - engine::vec3(0, Sink * k, 0));
}

}  // namespace kits
