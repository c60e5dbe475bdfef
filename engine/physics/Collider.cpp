#include "engine/physics/Collider.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WorldImpl.h"

namespace engine {

Collider::~Collider() {
  // Normally gone already (disable runs first); a world that outlives us must not keep our slot.
  if (slot_)
    if (physics_detail::WorldImpl* w = physics_detail::worldOrNull()) w->removeCollider(*this, false);
}

void Collider::onEnable() { physics_detail::world().addCollider(*this); }

void Collider::onDisable() {
  if (physics_detail::WorldImpl* w = physics_detail::worldOrNull()) w->removeCollider(*this);
}

void Collider::setTrigger(bool on) {
  if (on == trigger_) return;
  trigger_ = on;
  if (!slot_) return;
  // Its pairs end (exit callbacks) and it comes back as the other kind.
  physics_detail::WorldImpl& w = physics_detail::world();
  w.removeCollider(*this);
  if (isActiveAndEnabled()) w.addCollider(*this);
}

Rigidbody* Collider::attachedRigidbody() const {
  for (const Transform* t = &transform(); t; t = t->parent())
    for (const auto& c : t->gameObject().components())
      if (auto* r = dynamic_cast<Rigidbody*>(c.get()); r && r->isActiveAndEnabled()) return r;
  return nullptr;
}

void Collider::shapeChanged() {
  if (slot_) physics_detail::world().colliderShapeChanged(*this);
}

glm::mat4 Collider::worldMatrix() const { return transform().localToWorld(); }

}  // namespace engine
