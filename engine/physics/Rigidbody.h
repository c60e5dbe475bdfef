#pragma once
// A body moved by the physics world. Its shape is the compound of the enabled, non-trigger
// colliders on its object and on its children (down to the next body). It follows its
// transform: after each step the world writes the body's pose back, and a transform moved
// by hand (anything but that write-back) moves the body to the new pose before the next step.
// A kinematic body is moved only by its transform and pushes dynamic bodies; switching it
// back to dynamic lets gravity and forces act again. Units: kg, units/s, radians/s.

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

namespace physics_detail {
struct BodySlot;
class WorldImpl;
}  // namespace physics_detail

/// How a force-like call acts.
enum class ForceKind {
  Force,           // a force in newtons, over the next step (mass matters)
  Acceleration,    // units/s², over the next step (mass ignored)
  Impulse,         // an instant change of momentum (mass matters)
  VelocityChange,  // an instant change of velocity (mass ignored)
};

/// World axes as bit flags, for freezing a body's motion.
enum class AxisMask : std::uint8_t { None = 0, X = 1, Y = 2, Z = 4, XYZ = 7 };
constexpr AxisMask operator|(AxisMask a, AxisMask b) {
  return static_cast<AxisMask>(static_cast<std::uint8_t>(a) | static_cast<std::uint8_t>(b));
}
constexpr bool hasAxis(AxisMask set, AxisMask axis) {
  return (static_cast<std::uint8_t>(set) & static_cast<std::uint8_t>(axis)) != 0;
}

class Rigidbody final : public Component {
 public:
  Rigidbody() = default;
  ~Rigidbody() override;

  /// Mass in kg; a value that is not positive and finite is logged and replaced by kMinMass.
  float mass() const { return mass_; }
  void setMass(float kg);
  static constexpr float kMinMass = 1e-4f;
  /// Linear drag per second: each step velocity is divided by (1 + step × drag). 0: none.
  float drag() const { return drag_; }
  void setDrag(float drag);
  /// Angular drag per second, as drag (default 0.05).
  float angularDrag() const { return angularDrag_; }
  void setAngularDrag(float drag);
  bool useGravity() const { return gravity_; }
  void setUseGravity(bool on);
  bool isKinematic() const { return kinematic_; }
  /// Kinematic: moved only through its transform. Switching to dynamic starts at rest.
  void setKinematic(bool on);
  /// World axes about which the body does not turn.
  AxisMask frozenRotation() const { return frozenRotation_; }
  void setFrozenRotation(AxisMask axes);
  /// World axes along which the body does not move.
  AxisMask frozenPosition() const { return frozenPosition_; }
  void setFrozenPosition(AxisMask axes);
  /// Continuous collision detection: a small fast body does not pass through thin static colliders.
  bool continuousDetection() const { return continuous_; }
  void setContinuousDetection(bool on);

  /// Linear velocity in units/s (a kinematic body reports the speed its transform moved at).
  vec3 velocity() const;
  /// Ignored for a kinematic body; wakes a sleeping one.
  void setVelocity(vec3 v);
  /// Angular velocity in radians/s about world axes.
  vec3 angularVelocity() const;
  void setAngularVelocity(vec3 w);

  /// Pushes the body at its centre of mass (ignored while kinematic; wakes it).
  void addForce(vec3 force, ForceKind kind = ForceKind::Force);
  /// Turns the body: torque about world axes (ignored while kinematic).
  void addTorque(vec3 torque, ForceKind kind = ForceKind::Force);
  /// Pushes the body at a world point, which also turns it.
  void addForceAtPosition(vec3 force, vec3 point, ForceKind kind = ForceKind::Force);
  /// A blast at `centre`: pushes at the body's point nearest the centre, away from the centre,
  /// with `force` falling linearly to 0 at `radius` (radius 0: full force at any distance).
  /// `upwardsModifier` moves the centre down by that much for the direction only, so the
  /// push lifts. Nothing happens beyond the radius.
  void addExplosionForce(float force, vec3 centre, float radius, float upwardsModifier = 0,
                         ForceKind kind = ForceKind::Force);

  /// Resting bodies fall asleep after a while and wake when touched, pushed or moved.
  bool isSleeping() const;
  void sleep();
  void wakeUp();

  /// World position of the centre of mass (the volume centre of its solid colliders).
  vec3 worldCenterOfMass() const;

  void onEnable() override;
  void onDisable() override;
  void describe(nlohmann::json& out) const override;

 private:
  friend class physics_detail::WorldImpl;
  void modeChanged();

  physics_detail::BodySlot* slot_ = nullptr;
  float mass_ = 1;
  float drag_ = 0;
  float angularDrag_ = 0.05f;
  bool gravity_ = true;
  bool kinematic_ = false;
  bool continuous_ = false;
  AxisMask frozenRotation_ = AxisMask::None;
  AxisMask frozenPosition_ = AxisMask::None;
  vec3 velocity_{0.0f};         // kept while the body is not in the world
  vec3 angularVelocity_{0.0f};  // kept while the body is not in the world
};

}  // namespace engine
