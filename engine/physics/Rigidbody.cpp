/*
 * Keeps a body's settings and passes them, with velocities, forces and sleep requests, to its
 * Bullet body. The slot_ pointer decides the path: it is set while the world holds the body and
 * null otherwise. Settings are stored first and then applied through modeChanged, which reads the
 * stored fields, so that order matters. Velocities set without a slot wait in velocity_ and
 * angularVelocity_ until addBody uses them, whereas forces without a slot are dropped.
 */
#include "engine/physics/Rigidbody.h"

#include <btBulletDynamicsCommon.h>

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/Collider.h"
#include "engine/physics/WorldImpl.h"

namespace engine {

namespace {

bool finiteVec(vec3 v, const Rigidbody& r, const char* what) {
  if (physics_detail::finite(v)) return true;
  logWarning(std::string("Rigidbody on \"") + r.name() + "\": " + what + " is not finite; ignored");
  return false;
}

}  // namespace

Rigidbody::~Rigidbody() {
  if (slot_)
    if (physics_detail::WorldImpl* w = physics_detail::worldOrNull()) w->removeBody(*this);
}

void Rigidbody::onEnable() { physics_detail::world().addBody(*this); }

void Rigidbody::onDisable() {
  // For a dynamic body removeBody saves both velocities into this component, so enabling it again
  // resumes the motion.
  if (physics_detail::WorldImpl* w = physics_detail::worldOrNull()) w->removeBody(*this);
}

void Rigidbody::modeChanged() {
  // applyMode takes the body out of the world and adds it again with the settings reapplied;
  // without a slot, the next addBody and sync read the fields.
  if (slot_) physics_detail::world().bodyModeChanged(*this);
}

// [SECTION] Settings

void Rigidbody::setMass(float kg) {
  // !(kg > 0) also catches NaN. A value such as 0.00001 passes here without a warning and is
  // raised to 0.0001 by the max below.
  if (!(kg > 0) || !std::isfinite(kg)) {
    logWarning("Rigidbody on \"" + name() + "\": mass " + std::to_string(kg) + " is not positive and finite; using " +
        std::to_string(kMinMass));
    kg = kMinMass;
  }
  mass_ = std::max(kg, kMinMass);
  modeChanged();
}

void Rigidbody::setDrag(float drag) {
  drag_ = std::isfinite(drag) && drag > 0 ? drag : 0;
  modeChanged();
}

void Rigidbody::setAngularDrag(float drag) {
  angularDrag_ = std::isfinite(drag) && drag > 0 ? drag : 0;
  modeChanged();
}

void Rigidbody::setUseGravity(bool on) {
  if (on == gravity_) return;
  gravity_ = on;
  modeChanged();
  // A sleeping body would otherwise hang where it is after gravity comes back on.
  wakeUp();
}

void Rigidbody::setKinematic(bool on) {
  if (on == kinematic_) return;
  kinematic_ = on;
  if (on) {
    // removeBody does not save a kinematic body's velocities, so these zeros make it start at rest
    // if it turns dynamic while disabled.
    velocity_ = vec3(0.0f);
    angularVelocity_ = vec3(0.0f);
  }
  modeChanged();
}

void Rigidbody::setFrozenRotation(AxisMask axes) {
  frozenRotation_ = axes;
  if (slot_) slot_->heldRotation = transform().rotation();  // the turn measured from here
  modeChanged();
}

void Rigidbody::setFrozenPosition(AxisMask axes) {
  frozenPosition_ = axes;
  modeChanged();
}

void Rigidbody::setContinuousDetection(bool on) {
  continuous_ = on;
  modeChanged();
}

// [SECTION] Motion

vec3 Rigidbody::velocity() const { return slot_ ? physics_detail::toVec(slot_->rb->getLinearVelocity()) : velocity_; }

void Rigidbody::setVelocity(vec3 v) {
  if (!finiteVec(v, *this, "velocity") || kinematic_) return;
  velocity_ = v;
  if (!slot_) return;
  // The linear factor is 0 on frozen axes: with Y frozen, (1, 2, 3) becomes (1, 0, 3).
  slot_->rb->setLinearVelocity(physics_detail::toBt(v) * slot_->rb->getLinearFactor());
  slot_->rb->activate(true);
}

vec3 Rigidbody::angularVelocity() const {
  return slot_ ? physics_detail::toVec(slot_->rb->getAngularVelocity()) : angularVelocity_;
}

void Rigidbody::setAngularVelocity(vec3 w) {
  if (!finiteVec(w, *this, "angular velocity") || kinematic_) return;
  angularVelocity_ = w;
  if (!slot_) return;
  slot_->rb->setAngularVelocity(physics_detail::toBt(w) * slot_->rb->getAngularFactor());
  slot_->rb->activate(true);
}

void Rigidbody::addForce(vec3 force, ForceKind kind) {
  if (!finiteVec(force, *this, "force") || kinematic_ || !slot_) return;
  btRigidBody& rb = *slot_->rb;
  const btVector3 f = physics_detail::toBt(force);
  switch (kind) {
    case ForceKind::Force: rb.applyCentralForce(f); break;
    // Bullet divides by the mass later, so multiplying here cancels it: mass 2 and acceleration 3
    // give force 6, and 6 / 2 = 3.
    case ForceKind::Acceleration: rb.applyCentralForce(f * mass_); break;
    case ForceKind::Impulse: rb.applyCentralImpulse(f); break;
    case ForceKind::VelocityChange: rb.setLinearVelocity(rb.getLinearVelocity() + f * rb.getLinearFactor()); break;
  }
  rb.activate(true);
}

void Rigidbody::addTorque(vec3 torque, ForceKind kind) {
  if (!finiteVec(torque, *this, "torque") || kinematic_ || !slot_) return;
  btRigidBody& rb = *slot_->rb;
  const btVector3 t = physics_detail::toBt(torque);
  switch (kind) {
    case ForceKind::Force: rb.applyTorque(t); break;
    case ForceKind::Impulse: rb.applyTorqueImpulse(t); break;
    // Mass ignored: a change of angular velocity, at once or spread over the coming step.
    case ForceKind::Acceleration:
      rb.setAngularVelocity(rb.getAngularVelocity() + t * rb.getAngularFactor() * Clock::kFixedStep);
      break;
    case ForceKind::VelocityChange: rb.setAngularVelocity(rb.getAngularVelocity() + t * rb.getAngularFactor()); break;
  }
  rb.activate(true);
}

void Rigidbody::addForceAtPosition(vec3 force, vec3 point, ForceKind kind) {
  if (!finiteVec(force, *this, "force") || !finiteVec(point, *this, "point") || kinematic_ || !slot_) return;
  btRigidBody& rb = *slot_->rb;
  // Bullet wants the offset from the centre of mass along world axes, not a world point.
  const btVector3 rel = physics_detail::toBt(point) - rb.getCenterOfMassPosition();
  btVector3 f = physics_detail::toBt(force);
  switch (kind) {
    case ForceKind::Force: rb.applyForce(f, rel); break;
    case ForceKind::Acceleration: rb.applyForce(f * mass_, rel); break;
    case ForceKind::Impulse: rb.applyImpulse(f, rel); break;
    // The mass cancels for linear velocity only; the spin still depends on the inertia.
    case ForceKind::VelocityChange: rb.applyImpulse(f * mass_, rel); break;
  }
  rb.activate(true);
}

void Rigidbody::addExplosionForce(float force, vec3 centre, float radius, float upwardsModifier, ForceKind kind) {
  if (!std::isfinite(force) || !std::isfinite(radius) || !std::isfinite(upwardsModifier) ||
      !finiteVec(centre, *this, "explosion centre")) {
    logWarning("Rigidbody on \"" + name() + "\": explosion with a non-finite value; ignored");
    return;
  }
  if (kinematic_ || !slot_) return;
  // The body's point nearest the blast: on its solid colliders, else its centre of mass.
  vec3 point = worldCenterOfMass();
  float best = std::numeric_limits<float>::infinity();
  // members holds only solid boxes, spheres and capsules; triggers and meshes are placed on their
  // own and never become the push point.
  for (const physics_detail::ColliderSlot* m : slot_->members) {
    const vec3 q = m->collider->closestPoint(centre);
    const float d = glm::dot(q - centre, q - centre);
    if (d < best) {
      best = d;
      point = q;
    }
  }
  const float distance = glm::length(point - centre);
  if (radius > 0 && distance > radius) return;
  // Radius 10 at distance 4 gives 0.6; the radius check also keeps the division away from zero.
  const float falloff = radius > 0 ? 1.0f - distance / radius : 1.0f;
  vec3 dir = point - (centre - vec3(0, upwardsModifier, 0));
  const float len = glm::length(dir);
  // With no modifier and the blast inside a sphere collider, point equals centre and there is no
  // direction to normalise, so the push goes straight up.
  dir = len > 1e-6f ? dir / len : vec3(0, 1, 0);
  addForceAtPosition(dir * (force * falloff), point, kind);
}

// [SECTION] Sleep

bool Rigidbody::isSleeping() const {
  return slot_ && !kinematic_ && slot_->rb->getActivationState() == ISLAND_SLEEPING;
}

void Rigidbody::sleep() {
  if (!slot_ || kinematic_) return;
  slot_->rb->setLinearVelocity(btVector3(0, 0, 0));
  slot_->rb->setAngularVelocity(btVector3(0, 0, 0));
  slot_->rb->setActivationState(ISLAND_SLEEPING);
}

void Rigidbody::wakeUp() {
  if (slot_ && !kinematic_) slot_->rb->activate(true);
}

vec3 Rigidbody::worldCenterOfMass() const {
  if (!slot_) return transform().position();
  const Transform& t = transform();
  // centerOfMass already includes the object's scale from rebuildCompound, so only rotation and
  // position are applied here.
  return t.position() + t.rotation() * slot_->centerOfMass;
}

void Rigidbody::describe(nlohmann::json& out) const {
  const vec3 v = velocity();
  out["mass"] = mass_;
  out["kinematic"] = kinematic_;
  out["gravity"] = gravity_;
  out["velocity"] = {v.x, v.y, v.z};
  out["sleeping"] = isSleeping();
}

}  // namespace engine
