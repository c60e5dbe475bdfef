#pragma once
// A headless engine stepped at exactly one physics step per frame, and builders for the
// usual test objects.

#include <gtest/gtest.h>

#include <string>

#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "tests/testkit/Harness.h"

namespace physics_test {

using namespace engine;

class PhysicsTest : public ::testing::Test {
 protected:
  testkit::Harness h{Clock::kFixedStep};

  static GameObject* object(const std::string& name, vec3 pos, Transform* parent = nullptr) {
    GameObject* go = GameObject::create(name, parent);
    go->transform().setPosition(pos);
    return go;
  }
  /// A static box (no body).
  static BoxCollider* box(const std::string& name, vec3 pos, vec3 size = vec3(1.0f), int layer = 0) {
    GameObject* go = object(name, pos);
    go->setLayer(layer);
    auto* b = go->addComponent<BoxCollider>();
    b->setSize(size);
    return b;
  }
  /// A dynamic ball: a sphere collider and a body on one object.
  static Rigidbody* ball(const std::string& name, vec3 pos, float radius = 0.5f) {
    GameObject* go = object(name, pos);
    go->addComponent<SphereCollider>()->setRadius(radius);
    return go->addComponent<Rigidbody>();
  }
  /// A static floor whose top face is at y = top.
  static BoxCollider* floor(float top = 0) { return box("floor", vec3(0, top - 0.5f, 0), vec3(100, 1, 100)); }
  static PhysicsWorld& world() { return PhysicsWorld::current(); }
};

}  // namespace physics_test
