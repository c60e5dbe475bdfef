/*
 * Moves a shot one ray-tested step at a time: it steers first, then searches the path ahead, and
 * moves only if nothing on that path stops it. The first hit that counts ends the shot, with or
 * without a DamageManager to hurt.
 */
#include "kits/aircombat/Projectile.h"

#include <glm/geometric.hpp>

#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "kits/aircombat/DamageManager.h"

namespace kits {

void Projectile::onStart() { engine::destroy(&gameObject(), LifeTime); }

void Projectile::onPhysicsStep() {
  if (done_) return;
  const float dt = engine::Time::deltaTime();
  engine::Transform& t = transform();
  // Once the target is gone or inactive the shot keeps its last heading and flies straight on.
  if (engine::GameObject* target = Target.get(); target && TurnRate > 0 && target->activeInHierarchy()) {
    const engine::vec3 to = target->transform().position() - t.position();
    if (glm::length(to) > 0.01f) {
      const engine::quat want = engine::lookRotation(glm::normalize(to), engine::vec3(0, 1, 0));
      t.setRotation(engine::rotateTowards(t.rotation(), want, TurnRate * dt));
    }
  }
  const engine::vec3 from = t.position();
  const engine::vec3 dir = t.forward();
  // At Speed 300 and a 0.02 s step this is 6 units, so the ray has to cover the whole stretch or
  // thin colliders would be skipped.
  const float length = Speed * dt;
  const engine::GameObject* owner = Owner.get();
  for (const engine::RaycastHit& hit : engine::Physics::raycastAll(from, dir, length, engine::Physics::kAllLayers,
                                                                   engine::TriggerHits::Ignore)) {
    engine::Transform* ht = hit.transform();
    if (!ht) continue;
    if (owner && (ht == &owner->transform() || ht->isChildOf(owner->transform()))) continue;
    auto* damage = ht->gameObject().getComponentInParent<DamageManager>();
    // "Untagged" is not a side: without that test, an untagged shooter could never hurt another
    // untagged object.
    if (owner && damage && owner->tag() != "Untagged" && damage->gameObject().tag() == owner->tag()) continue;
    done_ = true;
    if (ImpactEffect) {
      if (engine::GameObject* fx = engine::instantiate(ImpactEffect, hit.point, engine::quat(1, 0, 0, 0)))
        engine::destroy(fx, 2);
    }
    if (damage) damage->ApplyDamage(Damage, Owner.get());
    gameObject().setActive(false);
    engine::destroy(&gameObject());
    return;
  }
  t.setPosition(from + dir * length);
}

}  // namespace kits
