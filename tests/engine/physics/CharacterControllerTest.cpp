// The character controller: walls stop it, floors hold it (grounded), it slides along walls,
// climbs low steps and walkable slopes but not high ledges or steep slopes.

#include <cmath>
#include <functional>
#include <limits>

#include "tests/engine/physics/PhysicsFixture.h"

namespace physics_test {
namespace {

class CharacterControllerTest : public PhysicsTest {
 protected:
  /// A character standing with its feet at `feet` (centre 1 above, height 2, radius 0.5).
  static CharacterController* walker(vec3 feet = vec3(0)) {
    GameObject* go = object("walker", feet);
    return go->addComponent<CharacterController>();
  }
  /// Moves like a game does each frame: a walk plus a little gravity.
  void walk(CharacterController& cc, vec3 perSecond, int frames) {
    for (int i = 0; i < frames; ++i) {
      cc.move((perSecond + vec3(0, -2, 0)) * Clock::kFixedStep);
      h.step();
    }
  }
};

TEST_F(CharacterControllerTest, StopsAtAWallAndStandsOnTheFloor) {
  floor();
  box("wall", vec3(3, 1, 0), vec3(1, 4, 10));  // face at x = 2.5
  CharacterController* cc = walker();
  walk(*cc, vec3(5, 0, 0), 100);
  const vec3 p = cc->transform().position();
  EXPECT_NEAR(p.x, 2.5f - 0.5f - cc->skinWidth(), 0.02f);
  EXPECT_NEAR(p.y, 0.0f, 0.02f);
  EXPECT_TRUE(cc->isGrounded());
  EXPECT_TRUE(cc->lastMove().sides);
  EXPECT_NEAR(cc->velocity().x, 0.0f, 0.05f);
  // Walking along the wall slides; walking away frees it.
  walk(*cc, vec3(5, 0, 5), 20);
  EXPECT_NEAR(cc->transform().position().x, p.x, 0.02f);
  EXPECT_NEAR(cc->transform().position().z, 2.0f, 0.05f);
  EXPECT_NEAR(cc->velocity().z, 5.0f, 0.05f);
  walk(*cc, vec3(-5, 0, 0), 10);
  EXPECT_NEAR(cc->transform().position().x, p.x - 1.0f, 0.02f);
  EXPECT_FALSE(cc->lastMove().sides);
}

TEST_F(CharacterControllerTest, FallsUntilGroundedAndNotThroughTheFloor) {
  floor();
  CharacterController* cc = walker(vec3(0, 3, 0));
  EXPECT_FALSE(cc->isGrounded());
  const auto r = cc->move(vec3(0, -10, 0));  // one big move down
  EXPECT_TRUE(r.below);
  EXPECT_TRUE(cc->isGrounded());
  EXPECT_NEAR(cc->transform().position().y, cc->skinWidth(), 0.02f);
  // Moving up into a ceiling reports above.
  box("ceiling", vec3(0, 4, 0), vec3(10, 1, 10));  // underside at 3.5
  const auto up = cc->move(vec3(0, 5, 0));
  EXPECT_TRUE(up.above);
  EXPECT_FALSE(cc->isGrounded());
  EXPECT_NEAR(cc->transform().position().y, 1.5f - cc->skinWidth(), 0.02f);
}

TEST_F(CharacterControllerTest, ClimbsLowStepsAndWalkableSlopesOnly) {
  struct Case {
    const char* what;
    std::function<void()> build;
    bool climbs;
  };
  const Case cases[] = {
      {"a 0.2 step", [] { box("step", vec3(5, 0.1f, 0), vec3(6, 0.2f, 10)); }, true},
      {"a 0.6 ledge", [] { box("ledge", vec3(5, 0.3f, 0), vec3(6, 0.6f, 10)); }, false},
      {"a 30 degree slope",
       [] {
         BoxCollider* ramp = box("ramp", vec3(4, 0, 0), vec3(4, 0.2f, 10));
         ramp->transform().setEulerAngles(vec3(0, 0, 30));
       },
       true},
      {"a 60 degree slope",
       [] {
         BoxCollider* ramp = box("ramp", vec3(4, 0, 0), vec3(4, 0.2f, 10));
         ramp->transform().setEulerAngles(vec3(0, 0, 60));
       },
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testkit::Harness local(Clock::kFixedStep);
    floor();
    c.build();
    CharacterController* cc = walker(vec3(0));
    for (int i = 0; i < 60; ++i) {
      cc->move(vec3(4, -2, 0) * Clock::kFixedStep);
      local.step();
    }
    const vec3 p = cc->transform().position();
    if (c.climbs)
      EXPECT_GT(p.y, 0.15f);
    else
      EXPECT_LT(p.y, 0.1f);
    EXPECT_GT(p.x, 1.4f);  // it got to the obstacle
  }
}

TEST_F(CharacterControllerTest, OddInputIsHandled) {
  floor();
  box("bin", vec3(0, 1, 0), vec3(1, 1, 1));  // the walker starts inside it
  CharacterController* cc = walker();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  cc->move(vec3(nan, 0, 0));
  EXPECT_TRUE(testkit::Harness::logged("move by a non-finite displacement"));
  EXPECT_EQ(cc->transform().position(), vec3(0));
  // Started overlapping: the first move pushes it out, whatever it was asked.
  cc->move(vec3(0, -0.01f, 0));
  const vec3 p = cc->transform().position();
  EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
  EXPECT_GT(glm::length(p), 0.5f);
  // Disabled, it moves without colliding.
  cc->setEnabled(false);
  const vec3 before = cc->transform().position();
  cc->move(vec3(0, -5, 0));
  EXPECT_NEAR(cc->transform().position().y, before.y - 5, 1e-4f);
  EXPECT_FALSE(cc->isGrounded());
}

}  // namespace
}  // namespace physics_test
