// The character motor: walking in the heading's level axes, the speed it reports, and a
// body on a character controller that stands on a floor, stops at a wall and jumps.

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "kits/fps/CharacterMotor.h"
#include "tests/testkit/Harness.h"

using engine::vec3;

TEST(CharacterMotor, WalksInTheHeadingsLevelAxesWithoutAController) {
  testkit::Harness h;
  kits::CharacterMotor* motor = nullptr;
  h.addScene("s", [&](engine::Scene&) {
    engine::GameObject* body = engine::GameObject::create("Body");
    body->transform().setPosition({0, 5, 0});
    motor = body->addComponent<kits::CharacterMotor>();
    engine::GameObject* view = engine::GameObject::create("View", &body->transform());
    view->transform().setLocalEulerAngles({-40, 90, 0});  // looking up and to the right
    motor->heading = view;
  });
  h.load("s");
  motor->inputMoveDirection = {0, 0, 1};
  h.step(60);
  const vec3 p = motor->transform().position();
  EXPECT_NEAR(p.x, motor->maxSpeed * 1.0f, 0.15f);  // forward of the view, kept level
  EXPECT_NEAR(p.y, 5, 1e-4);                        // no controller: stays where the scene put it
  EXPECT_NEAR(p.z, 0, 1e-3);
  EXPECT_NEAR(motor->speed(), motor->maxSpeed, 1e-3);
  motor->speedFactor = 2;
  h.step();
  EXPECT_NEAR(motor->speed(), 2 * motor->maxSpeed, 1e-3);
  motor->inputMoveDirection = vec3(0.0f);
  h.step();
  EXPECT_FLOAT_EQ(motor->speed(), 0);
}

TEST(CharacterMotor, StandsOnAFloorStopsAtAWallAndJumpsOncePerPress) {
  testkit::Harness h;
  kits::CharacterMotor* motor = nullptr;
  h.addScene("s", [&](engine::Scene&) {
    engine::GameObject* floor = engine::GameObject::create("Floor");
    floor->transform().setPosition({0, -0.5f, 0});
    floor->addComponent<engine::BoxCollider>()->setSize({40, 1, 40});
    engine::GameObject* wall = engine::GameObject::create("Wall");
    wall->transform().setPosition({0, 1, 4});
    wall->addComponent<engine::BoxCollider>()->setSize({10, 2, 1});
    engine::GameObject* body = engine::GameObject::create("Body");
    body->transform().setPosition({0, 0.5f, 0});
    body->addComponent<engine::CharacterController>();
    motor = body->addComponent<kits::CharacterMotor>();
  });
  h.load("s");
  h.step(30);
  EXPECT_TRUE(motor->grounded());
  EXPECT_NEAR(motor->transform().position().y, 0, 0.05f);

  motor->inputMoveDirection = {0, 0, 1};
  h.step(120);
  EXPECT_LT(motor->transform().position().z, 3.5f - 0.5f + 0.05f);  // the capsule's front stays at the wall
  EXPECT_GT(motor->transform().position().z, 2.5f);

  motor->inputMoveDirection = vec3(0.0f);
  motor->inputJump = true;
  h.step(10);
  EXPECT_GT(motor->transform().position().y, 0.5f);
  h.step(60);  // still held: lands and stays down
  EXPECT_TRUE(motor->grounded());
  EXPECT_NEAR(motor->transform().position().y, 0, 0.05f);
}
