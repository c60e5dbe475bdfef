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

// A block as a box collider or as a closed mesh of twelve triangles.
GameObject* block(bool mesh, vec3 centre, vec3 size, vec3 euler = vec3(0)) {
  GameObject* go = GameObject::create(mesh ? "mesh block" : "box block");
  go->transform().setPosition(centre);
  go->transform().setEulerAngles(euler);
  if (!mesh) {
    go->addComponent<BoxCollider>()->setSize(size);
    return go;
  }
  std::vector<vec3> v;
  for (int i = 0; i < 8; ++i) v.push_back(size * 0.5f * vec3(i & 1 ? 1 : -1, i & 2 ? 1 : -1, i & 4 ? 1 : -1));
  // Two triangles per face, wound outwards.
  std::vector<int> idx = {0, 2, 3, 0, 3, 1, 4, 5, 7, 4, 7, 6, 0, 1, 5, 0, 5, 4,
                          2, 6, 7, 2, 7, 3, 0, 4, 6, 0, 6, 2, 1, 3, 7, 1, 7, 5};
  go->addComponent<MeshCollider>()->setTriangles(std::move(v), std::move(idx));
  return go;
}

// The ground and what stands on it made of meshes hold, stop, lift and push out a walker as
// boxes do: from above, from below, beside it and around it.
TEST_F(CharacterControllerTest, MeshesHoldAndStopAWalkerAsBoxesDo) {
  struct Case {
    const char* what;
    std::function<void(bool mesh)> build;
    vec3 feet;
    vec3 perSecond;
  };
  const Case cases[] = {
      {"flat ground", [](bool) {}, vec3(0), vec3(4, 0, 0)},
      {"a wall", [](bool m) { block(m, vec3(3, 1, 0), vec3(1, 4, 10)); }, vec3(0), vec3(5, 0, 1)},
      {"a 0.2 step", [](bool m) { block(m, vec3(5, 0.1f, 0), vec3(6, 0.2f, 10)); }, vec3(0), vec3(4, 0, 0)},
      {"a 0.6 ledge", [](bool m) { block(m, vec3(5, 0.3f, 0), vec3(6, 0.6f, 10)); }, vec3(0), vec3(4, 0, 0)},
      {"up a 30 degree slope", [](bool m) { block(m, vec3(4, 0, 0), vec3(4, 0.2f, 10), vec3(0, 0, 30)); }, vec3(0),
       vec3(4, 0, 0)},
      {"down a 20 degree slope", [](bool m) { block(m, vec3(0, 1, 0), vec3(12, 0.2f, 10), vec3(0, 0, 20)); },
       vec3(4, 2.6f, 0), vec3(-4, 0, 0)},
      {"under a low ceiling", [](bool m) { block(m, vec3(0, 2.45f, 0), vec3(10, 0.3f, 10)); }, vec3(0),
       vec3(3, 0, 0)},
      {"sunk into the ground", [](bool) {}, vec3(0, -0.3f, 0), vec3(2, 0, 0)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    vec3 end[2];
    bool grounded[2];
    for (bool mesh : {false, true}) {
      testkit::Harness local(Clock::kFixedStep);
      block(mesh, vec3(0, -0.5f, 0), vec3(100, 1, 100));
      c.build(mesh);
      CharacterController* cc = walker(c.feet);
      local.step();
      for (int i = 0; i < 60; ++i) {
        cc->move((c.perSecond + vec3(0, -2, 0)) * Clock::kFixedStep);
        local.step();
      }
      end[mesh] = cc->transform().position();
      grounded[mesh] = cc->isGrounded();
    }
    EXPECT_LT(glm::length(end[0] - end[1]), 0.03f) << "boxes " << end[0].x << " " << end[0].y << " " << end[0].z
                                                   << ", meshes " << end[1].x << " " << end[1].y << " " << end[1].z;
    EXPECT_EQ(grounded[0], grounded[1]);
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
