#include "engine/physics/PhysicsWorld.h"

#include "engine/physics/WorldImpl.h"

namespace engine {

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<physics_detail::WorldImpl>()) {}
PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::fixedStep(float dt) { impl_->step(dt); }

// Between these phases game code moves transforms; the first query after each one syncs.
void PhysicsWorld::input() { impl_->markStale(); }
void PhysicsWorld::beforeRoutines() { impl_->markStale(); }
void PhysicsWorld::draw() { impl_->markStale(); }
void PhysicsWorld::endFrame() { impl_->markStale(); }

std::uint64_t PhysicsWorld::stepCount() const { return impl_->stepCount(); }
std::size_t PhysicsWorld::colliderCount() const { return impl_->colliderCount(); }
std::size_t PhysicsWorld::bodyCount() const { return impl_->bodyCount(); }

}  // namespace engine
