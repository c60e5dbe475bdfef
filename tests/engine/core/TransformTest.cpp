// Transform: world and local poses, parenting both ways, axes and Euler angles.

#include <gtest/gtest.h>

#include <functional>
#include <utility>

#include "engine/core/Engine.h"
#include "tests/testkit/Harness.h"

using namespace engine;

namespace {

// Checks poses by comparing points and directions within a small distance, since rotations go
// through floating-point trigonometry and seldom land on exact values. The tests set a pose
// through one call and read it back through another, which pins down the axis convention: +Z is
// forward, +Y is up and a positive yaw turns toward +X. The last test covers change tracking,
// where a reading of the global change clock is later compared with what an object reports. Each
// test builds its own harness before it creates objects.
bool near(vec3 a, vec3 b, float eps = 1e-4f) { return glm::length(a - b) < eps; }

TEST(TransformTest, YawTurnsForwardToTheRightAndPitchLooksDown) {
  testkit::Harness h;
  Transform& t = GameObject::create("t")->transform();
  t.setEulerAngles({0, 90, 0});
  EXPECT_TRUE(near(t.forward(), {1, 0, 0}));
  EXPECT_TRUE(near(t.right(), {0, 0, -1}));
  t.setEulerAngles({30, 0, 0});
  // Positive pitch tips the forward axis below the horizon, so its y turns negative.
  EXPECT_LT(t.forward().y, 0);
}

TEST(TransformTest, EulerAnglesRoundTrip) {
  testkit::Harness h;
  Transform& t = GameObject::create("t")->transform();
  const vec3 cases[] = {{0, 0, 0}, {10, 20, 30}, {350, 180, 5}, {45, 270, 0}, {0, 359, 0}};
  for (vec3 e : cases) {
    t.setEulerAngles(e);
    const vec3 back = t.eulerAngles();
    // The directions are compared rather than the angles, because different angle triples can
    // describe the same rotation.
    EXPECT_TRUE(near(eulerToQuat(back) * vec3(0, 0, 1), eulerToQuat(e) * vec3(0, 0, 1), 1e-3f));
    for (int i = 0; i < 3; ++i) {
      EXPECT_GE(back[i], 0.0f);
      EXPECT_LT(back[i], 360.0f);
    }
  }
  // Angles are reported from 0 up to but not including 360, so -90 reads back as -90 + 360 = 270.
  t.setEulerAngles({0, -90, 0});
  EXPECT_NEAR(t.eulerAngles().y, 270, 1e-3);
}

TEST(TransformTest, ParentingKeepsWorldPoseOrLocalPose) {
  testkit::Harness h;
  Transform& p = GameObject::create("p")->transform();
  p.setPosition({10, 0, 0});
  p.setEulerAngles({0, 90, 0});
  p.setLocalScale({2, 2, 2});
  Transform& a = GameObject::create("a")->transform();
  a.setPosition({1, 0, 0});
  // With true the world pose is kept: the local values are recomputed to cancel the parent's
  // offset, yaw and scale of 2.
  a.setParent(&p, true);
  EXPECT_TRUE(near(a.position(), {1, 0, 0}));
  EXPECT_TRUE(near(a.lossyScale(), {1, 1, 1}));
  Transform& b = GameObject::create("b")->transform();
  b.setPosition({0, 0, 1});
  // With false the local values stay as they are and the world pose follows the parent: 10 + 2 * 1
  // = 12 along X.
  b.setParent(&p, false);
  EXPECT_TRUE(near(b.localPosition(), {0, 0, 1}));
  EXPECT_TRUE(near(b.position(), {12, 0, 0}));  // local +Z of a parent yawed 90 is world +X, scaled 2
  EXPECT_EQ(p.childCount(), 2u);
  EXPECT_EQ(p.child(0), &a);
  EXPECT_EQ(p.child(1), &b);
  EXPECT_TRUE(near(p.inverseTransformPoint(p.transformPoint({1, 2, 3})), {1, 2, 3}));
  // Without the second argument the world pose is kept, so b stays at x = 12 after leaving p.
  b.setParent(nullptr);
  EXPECT_TRUE(near(b.position(), {12, 0, 0}));
  // a is already a child of p, so p under a would close a loop; p stays a root.
  p.setParent(&a);  // a cycle is refused
  EXPECT_EQ(p.parent(), nullptr);
}

TEST(TransformTest, TranslateRotateAndLookAt) {
  testkit::Harness h;
  Transform& t = GameObject::create("t")->transform();
  t.setEulerAngles({0, 90, 0});
  t.translate({0, 0, 1});  // own forward
  EXPECT_TRUE(near(t.position(), {1, 0, 0}));
  t.translate({0, 0, 1}, Space::World);
  EXPECT_TRUE(near(t.position(), {1, 0, 1}));
  // A second quarter turn adds to the first: yaw 180, so forward is -Z.
  t.rotate({0, 90, 0});
  EXPECT_TRUE(near(t.forward(), {0, 0, -1}));
  // The target is straight above (1, 0, 1), so the view direction is parallel to world up, the
  // case where an up vector cannot fix the roll.
  t.lookAt({1, 5, 1});
  EXPECT_TRUE(near(t.forward(), {0, 1, 0}));
  // The target is 10 units along +Z at the same height. Up has to come back to +Y, with no roll
  // left from the vertical look.
  t.lookAt({1, 0, 11});
  EXPECT_TRUE(near(t.forward(), {0, 0, 1}));
  EXPECT_TRUE(near(t.up(), {0, 1, 0}));
}

}  // namespace

// Every way a pose can change marks the object and everything below it, and nothing else.
TEST(TransformTest, EveryPoseChangeMarksTheObjectAndItsChildrenOnly) {
  testkit::Harness h;
  Transform& other = GameObject::create("other")->transform();
  // Each entry pairs a label for failure messages with one mutation. The values differ from a new
  // object's pose, so every call makes a real change. A new pose setter on Transform belongs in
  // this table.
  const std::pair<const char*, std::function<void(Transform&)>> changes[] = {
      {"setLocalPosition", [](Transform& t) { t.setLocalPosition({1, 0, 0}); }},
      {"setLocalRotation", [](Transform& t) { t.setLocalRotation(angleAxis(10, {0, 1, 0})); }},
      {"setLocalScale", [](Transform& t) { t.setLocalScale(vec3(2)); }},
      {"setLocalEulerAngles", [](Transform& t) { t.setLocalEulerAngles({0, 10, 0}); }},
      {"setPosition", [](Transform& t) { t.setPosition({0, 1, 0}); }},
      {"setRotation", [](Transform& t) { t.setRotation(angleAxis(10, {1, 0, 0})); }},
      {"translate", [](Transform& t) { t.translate({0, 0, 1}); }},
      {"rotate self", [](Transform& t) { t.rotate(vec3(0, 5, 0)); }},
      {"rotate world", [](Transform& t) { t.rotate(vec3(0, 5, 0), Space::World); }},
      {"rotate about an axis", [](Transform& t) { t.rotate(vec3(0, 0, 1), 5); }},
      {"rotateAround", [](Transform& t) { t.rotateAround(vec3(3, 0, 0), vec3(0, 1, 0), 20); }},
      {"lookAt", [](Transform& t) { t.lookAt({5, 5, 5}); }},
      {"setParent", [&](Transform& t) { t.setParent(&other); }},
      {"setParent keeping the local pose", [&](Transform& t) { t.setParent(&other, false); }},
  };
  for (const auto& [what, change] : changes) {
    SCOPED_TRACE(what);
    Transform& t = GameObject::create("t")->transform();
    Transform& child = GameObject::create("child", &t)->transform();
    // Read after both objects exist, so that their creation and parenting do not count as changes.
    const std::uint64_t before = Transform::changeClock();
    EXPECT_FALSE(t.changedSince(before));
    change(t);
    EXPECT_TRUE(t.changedSince(before));
    EXPECT_TRUE(child.changedSince(before));
    // Holds for the two setParent entries as well: gaining a child does not mark the new parent.
    EXPECT_FALSE(other.changedSince(before));
    // The clock is global and an object's stamp is taken from it, so no stamp may run ahead of the
    // clock.
    EXPECT_GE(Transform::changeClock(), t.changeStamp());
  }
  // A child that leaves a parent which changed before is no longer marked by it.
  Transform& p = GameObject::create("p")->transform();
  Transform& c = GameObject::create("c", &p)->transform();
  // The parent's change comes before the child leaves, so p already carries a stamp when the link
  // is cut.
  p.setLocalPosition({1, 0, 0});
  c.setParent(nullptr);
  // Taken after the detach, because setParent itself marks the child.
  const std::uint64_t after = Transform::changeClock();
  p.setLocalPosition({2, 0, 0});
  EXPECT_FALSE(c.changedSince(after));
}
