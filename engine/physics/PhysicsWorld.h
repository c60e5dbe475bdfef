#pragma once
// The physics system of an engine: the Bullet world behind the colliders, bodies and queries.
// Made on first use (the first collider or body enabled, or the first query). Each fixed step
// (after the components' physics-step callbacks) it pushes hand-made transform changes into
// the world, steps it, writes the bodies' poses back and delivers trigger enter and exit.

#include <cstdint>
#include <memory>

#include "engine/core/Engine.h"

namespace engine {

namespace physics_detail {
class WorldImpl;
}

class PhysicsWorld final : public System {
 public:
  PhysicsWorld();
  ~PhysicsWorld() override;

  /// The physics world of the current engine, made on first use.
  static PhysicsWorld& current();

  /// Before other systems within a phase, so their fixed-step work sees the new poses.
  int order() const override { return -100; }
  void fixedStep(float dt) override;
  void input() override;
  void beforeRoutines() override;
  void draw() override;
  void endFrame() override;

  /// World steps taken so far.
  std::uint64_t stepCount() const;
  /// Colliders and bodies in the world now.
  std::size_t colliderCount() const;
  std::size_t bodyCount() const;

  /// The Bullet side (engine/physics use).
  physics_detail::WorldImpl& impl() { return *impl_; }

 private:
  std::unique_ptr<physics_detail::WorldImpl> impl_;
};

}  // namespace engine
