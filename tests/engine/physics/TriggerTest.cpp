// Trigger enter and exit: delivered to both sides after the world steps, only when a body
// (or a character) takes part, and ended by disabling, deactivating or destroying either side.

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "tests/engine/physics/PhysicsFixture.h"

namespace physics_test {
namespace {

// Components that log their trigger callbacks append lines such as "zone enter ball" to one shared
// list, receiver first, and the tests step the physics world and then count lines or compare their
// positions. Expected strings are built from object names, so renaming an object changes what a
// test must look for. The list outlives a single test, so it has to be emptied before every
// scenario: once in the fixture's set-up and once more for each row of the table test.
std::vector<std::string> events;

class TriggerLog : public Component {
 public:
  // Optional hook that runs after the line is logged, so the enter stays on record even when the
  // hook destroys the other object.
  std::function<void(Collider&)> onEnter;
  void onTriggerEnter(Collider& other) override {
    events.push_back(name() + " enter " + other.name());
    if (onEnter) onEnter(other);
  }
  void onTriggerExit(Collider& other) override { events.push_back(name() + " exit " + other.name()); }
};

int count(const std::string& e) { return static_cast<int>(std::count(events.begin(), events.end(), e)); }
// An absent line gives events.size(), which is greater than any real index, so an order check
// means something only next to a count of both lines.
std::ptrdiff_t indexOf(const std::string& e) { return std::find(events.begin(), events.end(), e) - events.begin(); }

class TriggerTest : public PhysicsTest {
 protected:
  void SetUp() override { events.clear(); }

  // With the default arguments the zone spans -2 to 2 in x and z and -0.5 to 0.5 in y, which is
  // what the positions in the tests are chosen against.
  static BoxCollider* zone(vec3 pos = vec3(0), vec3 size = vec3(4, 1, 4)) {
    BoxCollider* z = box("zone", pos, size);
    z->setTrigger(true);
    z->gameObject().addComponent<TriggerLog>();
    return z;
  }
  /// A kinematic box body with a log, resting where it is put.
  static Rigidbody* crate(vec3 pos) {
    GameObject* go = object("crate", pos);
    go->addComponent<BoxCollider>()->setSize(vec3(0.5f));
    auto* body = go->addComponent<Rigidbody>();
    body->setKinematic(true);
    go->addComponent<TriggerLog>();
    return body;
  }
};

TEST_F(TriggerTest, BodyFallingThroughAZoneEntersAndLeavesOnBothSides) {
  zone();
  Rigidbody* b = ball("ball", vec3(0, 3, 0), 0.25f);
  b->gameObject().addComponent<TriggerLog>();
  // At y = -2 the ball's top is at -1.75, well below the zone's underside at -0.5, so both exits
  // are due by the time the loop ends.
  ASSERT_TRUE(h.stepUntil([&] { return b->transform().position().y < -2; }, 3.0));

  EXPECT_EQ(events.size(), 4u);
  for (const char* side : {"zone enter ball", "ball enter zone", "zone exit ball", "ball exit zone"})
    EXPECT_EQ(count(side), 1) << side;
  EXPECT_LT(indexOf("zone enter ball"), indexOf("zone exit ball"));
  EXPECT_LT(indexOf("ball enter zone"), indexOf("ball exit zone"));
  // A trigger does not stop what passes through it.
  EXPECT_LT(b->velocity().y, -5.0f);
}

TEST_F(TriggerTest, NothingIsReportedWithoutABody) {
  zone();
  box("wall", vec3(0))->gameObject().addComponent<TriggerLog>();
  BoxCollider* other = zone(vec3(1, 0, 0));
  // Both zones come from the same helper, so without a new name their log lines could not be told
  // apart.
  other->gameObject().setName("zone2");
  h.step(10);
  EXPECT_TRUE(events.empty());
}

TEST_F(TriggerTest, KinematicBodiesAndCharactersMovedByHandEnterAndLeave) {
  zone();
  // Crate and walker start ten metres to either side, far outside the zone's x range of -2 to 2,
  // so the first steps must log nothing.
  Rigidbody* c = crate(vec3(10, 0, 0));
  GameObject* walker = object("walker", vec3(-10, -1, 0));
  walker->addComponent<CharacterController>();
  walker->addComponent<TriggerLog>();
  h.step(3);
  EXPECT_TRUE(events.empty());

  c->transform().setPosition(vec3(1, 0, 0));
  h.step();
  EXPECT_EQ(count("zone enter crate"), 1);
  EXPECT_EQ(count("crate enter zone"), 1);

  // From x = -10 this lands the walker at x = 0, inside the zone; later it is taken out through
  // its transform, so both ways of moving a character are covered.
  walker->getComponent<CharacterController>()->move(vec3(10, 0, 0));
  h.step();
  EXPECT_EQ(count("zone enter walker"), 1);
  EXPECT_EQ(count("walker enter zone"), 1);

  c->transform().setPosition(vec3(10, 0, 0));
  walker->transform().setPosition(vec3(-10, -1, 0));
  h.step(3);
  EXPECT_EQ(count("zone exit crate"), 1);
  EXPECT_EQ(count("crate exit zone"), 1);
  EXPECT_EQ(count("zone exit walker"), 1);
  // Seven different lines are counted one by one above; the total leaves room for just one more,
  // the walker's own exit, and rules out repeats.
  EXPECT_EQ(events.size(), 8u);
}

TEST_F(TriggerTest, EndingEitherSideDeliversOneExit) {
  struct Case {
    const char* what;
    std::function<void(BoxCollider& zone, Rigidbody& crate)> end;
    bool zoneHearsIt;   // the zone's log gets "zone exit crate"
    bool crateHearsIt;  // the crate's log gets "crate exit zone"
  };
  // Ending only a collider leaves its object and log in place, so both sides must hear the exit.
  // When a whole object goes, its log goes with it and only the surviving side is sure to hear.
  const Case cases[] = {
      {"zone collider disabled", [](BoxCollider& z, Rigidbody&) { z.setEnabled(false); }, true, true},
      {"zone made solid", [](BoxCollider& z, Rigidbody&) { z.setTrigger(false); }, true, true},
      {"crate collider disabled", [](BoxCollider&, Rigidbody& c) { c.getComponent<BoxCollider>()->setEnabled(false); },
       true, true},
      {"crate object deactivated", [](BoxCollider&, Rigidbody& c) { c.gameObject().setActive(false); }, true, false},
      {"zone object deactivated", [](BoxCollider& z, Rigidbody&) { z.gameObject().setActive(false); }, false, true},
      {"crate destroyed at the end of the frame", [](BoxCollider&, Rigidbody& c) { destroy(&c.gameObject()); }, true,
       false},
      {"crate destroyed at once", [](BoxCollider&, Rigidbody& c) { destroyNow(&c.gameObject()); }, true, false},
      {"zone collider destroyed", [](BoxCollider& z, Rigidbody&) { destroyNow(&z); }, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testkit::Harness local(Clock::kFixedStep);
    // SetUp runs once for the test, not once for each row, so lines from the previous case are
    // dropped here.
    events.clear();
    BoxCollider* z = zone();
    Rigidbody* cr = crate(vec3(0));
    local.step();
    // The exit counts below prove nothing unless the pair was really touching first, hence the
    // hard stop.
    ASSERT_EQ(count("zone enter crate"), 1);
    ASSERT_EQ(count("crate enter zone"), 1);
    // From here on z or cr may point at something destroyed, so the checks read only the log.
    c.end(*z, *cr);
    local.step(3);
    EXPECT_EQ(count("zone exit crate"), c.zoneHearsIt ? 1 : 0);
    // The side that goes away may hear of it while it goes, but never twice.
    if (c.crateHearsIt)
      EXPECT_EQ(count("crate exit zone"), 1);
    else
      EXPECT_LE(count("crate exit zone"), 1);
    EXPECT_EQ(count("zone enter crate"), 1);  // no re-entry
  }
}

TEST_F(TriggerTest, ACallbackMayDestroyTheOtherSide) {
  BoxCollider* z = zone();
  z->gameObject().getComponent<TriggerLog>()->onEnter = [](Collider& other) {
    if (Rigidbody* body = other.attachedRigidbody()) destroyNow(&body->gameObject());
  };
  Rigidbody* b = ball("ball", vec3(0, 2, 0), 0.25f);
  b->gameObject().addComponent<TriggerLog>();
  // The raw pointer dangles once the callback destroys the ball; the Ref turns false instead, and
  // the loop waits for that.
  const Ref<Rigidbody> ref(b);
  ASSERT_TRUE(h.stepUntil([&] { return !ref; }, 2.0));
  h.step(5);
  EXPECT_EQ(count("zone enter ball"), 1);
  EXPECT_EQ(count("zone exit ball"), 1);
  EXPECT_LT(indexOf("zone enter ball"), indexOf("zone exit ball"));
  EXPECT_EQ(count("ball enter zone"), 0) << ::testing::PrintToString(events);  // it was gone before its turn
  EXPECT_EQ(world().bodyCount(), 0u);
}

TEST_F(TriggerTest, ACompoundChildReportsItselfAndItsBodyHearsIt) {
  zone(vec3(0, 0, 0));
  GameObject* root = object("root", vec3(5, 0, 0));
  root->addComponent<Rigidbody>()->setKinematic(true);
  root->addComponent<TriggerLog>();
  // The child sits two metres along x from its root, so it starts at 7, clear of the zone's edge
  // at 2. It has the collider but no log, while the root has the log but no collider.
  GameObject* child = object("child", vec3(7, 0, 0), &root->transform());
  child->addComponent<SphereCollider>();
  h.step();
  EXPECT_TRUE(events.empty());
  root->transform().setPosition(vec3(-2, 0, 0));  // child now at (0, 0, 0)
  h.step();
  EXPECT_EQ(count("zone enter child"), 1);
  EXPECT_EQ(count("root enter zone"), 1);
}

TEST_F(TriggerTest, ATriggerOnAMovingBodyGoesWithItAndMeetsStaticColliders) {
  box("pad", vec3(0, 0.5f, 0), vec3(2, 1, 2))->gameObject().addComponent<TriggerLog>();
  Rigidbody* b = ball("ball", vec3(0, 6, 0), 0.25f);
  b->gameObject().addComponent<TriggerLog>();
  GameObject* sensor = object("sensor", vec3(0, 5, 0), &b->transform());  // a metre under the ball
  sensor->addComponent<SphereCollider>()->setTrigger(true);
  sensor->addComponent<TriggerLog>();
  EXPECT_EQ(sensor->getComponent<SphereCollider>()->attachedRigidbody(), b);
  // The fall has to be short enough to leave the sensor above the pad's top at y = 1, because the
  // log is still expected to be empty afterwards.
  h.stepSeconds(0.5);
  // Still a metre under the ball, where rays find it (not where it was made).
  const auto hit = Physics::raycast(vec3(5, sensor->transform().position().y, 0), vec3(-1, 0, 0));
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider->name(), "sensor");
  EXPECT_EQ(hit->rigidbody(), b);
  EXPECT_TRUE(events.empty());
  ASSERT_TRUE(h.stepUntil([&] { return count("sensor enter pad") == 1; }, 2.0));
  EXPECT_EQ(count("pad enter sensor"), 1);
  EXPECT_EQ(count("ball enter pad"), 1);  // the body hears of its child's contact
  // The trigger adds nothing solid: the ball itself lands on the pad.
  h.stepSeconds(2);
  // The pad's top at y = 1 plus the ball's radius of 0.25.
  EXPECT_NEAR(b->transform().position().y, 1.25f, 0.05f);
}

}  // namespace
}  // namespace physics_test
