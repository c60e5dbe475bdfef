#include "engine/physics/PhysicsWorld.h"

#include "engine/physics/WorldImpl.h"

namespace engine {

namespace {
// The last world looked up and its engine: every query asks for the world, and most ask the
// same engine as the one before. A world forgets itself here when it goes.
PhysicsWorld* lastWorld = nullptr;
const Engine* lastEngine = nullptr;
}  // namespace

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<physics_detail::WorldImpl>()) {}

PhysicsWorld::~PhysicsWorld() {
  if (lastWorld == this) lastWorld = nullptr;
}

PhysicsWorld& PhysicsWorld::current() {
  Engine& engine = Engine::current();
  if (!lastWorld || lastEngine != &engine) {
    lastWorld = &engine.system<PhysicsWorld>();
    lastEngine = &engine;
  }
  return *lastWorld;
}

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
