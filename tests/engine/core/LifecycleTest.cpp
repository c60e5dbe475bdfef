// The frame order, start before the first per-frame call, silence of inactive objects,
// destruction, templates and their placements.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Template.h"
#include "tests/testkit/Harness.h"

using namespace engine;

namespace {

// Records every engine callback as text in one shared list and compares that list with the
// expected order. Recorder writes the component callbacks and FrameSystem the engine-wide phases,
// so a full frame can be read as one sequence. The list is global and outlives each test, so SetUp
// empties it, and tests clear it again after their preparation to look at one step alone.
// Callbacks run by a direct call, such as waking or disabling, appear before the next h.step();
// starting and the per-frame calls appear only after it.
std::vector<std::string> calls;

// Appends "tag.event" for each callback. It overrides the whole set, so an unexpected callback
// also shows up and breaks an exact comparison.
class Recorder : public Component {
 public:
  // Read when a callback runs, not when the component is added, so a tag changed in between shows
  // which came first.
  std::string tag = "r";
  void onWake() override { calls.push_back(tag + ".wake"); }
  void onEnable() override { calls.push_back(tag + ".enable"); }
  void onStart() override { calls.push_back(tag + ".start"); }
  void onUpdate() override { calls.push_back(tag + ".update"); }
  void onPhysicsStep() override { calls.push_back(tag + ".physics"); }
  void onLateUpdate() override { calls.push_back(tag + ".late"); }
  void onOverlay() override { calls.push_back(tag + ".overlay"); }
  void onDisable() override { calls.push_back(tag + ".disable"); }
  void onDestroy() override { calls.push_back(tag + ".destroy"); }
  void Ping() { calls.push_back(tag + ".ping"); }
  // Makes Ping callable by its name, which is what invoke() uses. The table is a function-local
  // static: built on first use and shared by all Recorders.
  const MethodTable& methods() const override {
    static const auto table = MethodTable::of<Recorder>("Recorder", [](auto& t) { t.call("Ping", &Recorder::Ping); });
    return table;
  }
};

// Marks the phases that belong to systems, giving fixed points between which the component
// callbacks must fall.
class FrameSystem : public System {
 public:
  void fixedStep(float) override { calls.push_back("sys.fixed"); }
  void input() override { calls.push_back("sys.input"); }
  void draw() override { calls.push_back("sys.draw"); }
  void endFrame() override { calls.push_back("sys.end"); }
};

class LifecycleTest : public ::testing::Test {
 protected:
  void SetUp() override { calls.clear(); }
  testkit::Harness h{0.02};  // one physics step per frame
};

TEST_F(LifecycleTest, FrameRunsPhasesInOrder) {
  // Asking for the system is enough to make it part of the frame; the returned reference is not
  // needed.
  h.engine().system<FrameSystem>();
  GameObject* go = GameObject::create("a");
  auto* r = go->addComponent<Recorder>();
  EXPECT_EQ(calls, (std::vector<std::string>{"r.wake", "r.enable"}));  // outside a build: at once
  calls.clear();
  h.step();  // first frame: not started yet during physics, starts before its first update
  // Queued after the first frame has finished, so even with a delay of 0 it appears only in the
  // second frame, between update and late update.
  r->invoke("Ping", 0);
  EXPECT_EQ(calls, (std::vector<std::string>{"sys.fixed", "sys.input", "r.start", "r.update", "r.late", "sys.draw",
                                             "r.overlay", "sys.end"}));
  calls.clear();
  // Now that the component has started it takes part in the physics step, ahead of the systems'
  // fixed step.
  h.step();
  EXPECT_EQ(calls, (std::vector<std::string>{"r.physics", "sys.fixed", "sys.input", "r.update", "r.ping", "r.late",
                                             "sys.draw", "r.overlay", "sys.end"}));
}

TEST_F(LifecycleTest, BuildDefersWakeUntilTheSceneExists) {
  h.addScene("s", [](Scene&) {
    GameObject* go = GameObject::create("a");
    auto* r = go->addComponent<Recorder>();
    // Placed after addComponent, so "built" coming first in the list proves that adding did not
    // wake the component.
    calls.push_back("built");
    r->tag = "configured";  // a field set by the builder after adding is seen by wake
  });
  h.load("s");
  EXPECT_EQ(calls, (std::vector<std::string>{"built", "configured.wake", "configured.enable"}));
}

TEST_F(LifecycleTest, InactiveObjectsAreSilentUntilActivated) {
  GameObject* parent = GameObject::create("p");
  // Done before the child exists. The child's own flag stays on, but it counts as inactive through
  // its parent, so its component is not even woken.
  parent->setActive(false);
  GameObject* child = GameObject::create("c", &parent->transform());
  child->addComponent<Recorder>();
  h.step(3);
  EXPECT_TRUE(calls.empty());
  EXPECT_FALSE(child->activeInHierarchy());
  // Waking was only postponed: it happens inside this call, without waiting for a frame.
  parent->setActive(true);
  EXPECT_EQ(calls, (std::vector<std::string>{"r.wake", "r.enable"}));
  calls.clear();
  // No physics call in this frame, because physics comes before start, and a component that has
  // not started is left out.
  h.step();
  EXPECT_EQ(calls, (std::vector<std::string>{"r.start", "r.update", "r.late", "r.overlay"}));
  calls.clear();
  // Deactivating disables the component at once but destroys nothing.
  parent->setActive(false);
  EXPECT_EQ(calls, (std::vector<std::string>{"r.disable"}));
}

TEST_F(LifecycleTest, DisabledComponentStartsOnlyWhenEnabled) {
  GameObject* go = GameObject::create("a");
  auto* r = go->addComponent<Recorder>();
  r->setEnabled(false);
  // Drops the wake, enable and disable that adding and switching off have just recorded.
  calls.clear();
  h.step(2);
  EXPECT_TRUE(calls.empty());
  // Enabling is recorded at once; start follows in the next frame, since two disabled frames did
  // not use it up.
  r->setEnabled(true);
  h.step();
  EXPECT_EQ(calls, (std::vector<std::string>{"r.enable", "r.start", "r.update", "r.late", "r.overlay"}));
  calls.clear();
  r->setEnabled(false);  // disabling an enabled component runs its disable callback
  h.step();
  EXPECT_EQ(calls, (std::vector<std::string>{"r.disable"}));
}

TEST_F(LifecycleTest, DestroyLandsAtEndOfFrameAndEmptiesHandles) {
  GameObject* go = GameObject::create("a");
  GameObject* child = GameObject::create("child", &go->transform());
  auto* r = child->addComponent<Recorder>();
  // Handles, unlike the raw pointers, become empty when their object goes, so they can still be
  // asked afterwards.
  Ref<GameObject> ref(go);
  Ref<Recorder> rref(r);
  h.step();
  calls.clear();
  // Only the parent is named; the child and its component go with it.
  destroy(go);
  EXPECT_TRUE(ref);  // still there during the rest of the frame
  h.step();
  EXPECT_FALSE(ref);
  EXPECT_FALSE(rref);
  // The size is asserted first because the next line steps back two elements from the end, which
  // is invalid on a shorter list.
  ASSERT_GE(calls.size(), 2u);  // the frame's callbacks ran first
  EXPECT_EQ(std::vector<std::string>(calls.end() - 2, calls.end()), (std::vector<std::string>{"r.disable", "r.destroy"}));
  EXPECT_EQ(GameObject::find("child"), nullptr);
}

TEST_F(LifecycleTest, DestroyAfterDelayRunsInGameTime) {
  GameObject* go = GameObject::create("a");
  Ref<GameObject> ref(go);
  destroy(go, 0.5f);
  Time::setTimeScale(0);
  // Two seconds of frames at scale 0 add no game time, so the 0.5 s delay has not begun to run
  // down.
  h.stepSeconds(2);
  EXPECT_TRUE(ref);
  Time::setTimeScale(1);
  h.stepSeconds(0.49);
  EXPECT_TRUE(ref);
  // 0.49 + 0.04 = 0.53 s of game time, past the delay.
  h.stepSeconds(0.04);
  EXPECT_FALSE(ref);
}

TEST_F(LifecycleTest, DestroyNowRunsCallbacksAtOnce) {
  GameObject* go = GameObject::create("a");
  go->addComponent<Recorder>();
  Ref<GameObject> ref(go);
  calls.clear();
  // Takes effect inside the call: the handle is empty and both callbacks have run before any frame
  // is stepped.
  destroyNow(go);
  EXPECT_FALSE(ref);
  EXPECT_EQ(calls, (std::vector<std::string>{"r.disable", "r.destroy"}));
  h.step();  // memory goes at the end of the frame, no callbacks run on it
  EXPECT_EQ(calls.size(), 2u);
}

TEST_F(LifecycleTest, TemplatesPlaceCopiesFourWays) {
  // The function runs once for each copy, building it under the root it is given.
  auto t = Template::make("crate", [](GameObject& root) {
    GameObject::create("lid", &root.transform())->transform().setLocalPosition({0, 1, 0});
    root.addComponent<Recorder>();
  });
  // The pose applies to copies made without a position of their own: in the world for a plain
  // copy, relative to the parent for one placed under a parent.
  t->setPose({1, 2, 3}, eulerToQuat({0, 90, 0}));
  GameObject* parent = GameObject::create("parent");
  parent->transform().setPosition({10, 0, 0});

  GameObject* own = t->instantiate();
  GameObject* under = t->instantiate(&parent->transform());
  // The quaternion takes w first, so this is no rotation. The given pose replaces the template's,
  // and the lid, 1 above its root, lands at (5, 1, 0).
  GameObject* at = t->instantiate(vec3(5, 0, 0), quat(1, 0, 0, 0));
  GameObject* origin = t->instantiateAtOrigin();

  // Compares with a tolerance, since positions that pass through rotations and parents pick up
  // rounding errors.
  auto near = [](vec3 a, vec3 b) { return glm::length(a - b) < 1e-4f; };
  EXPECT_TRUE(near(own->transform().position(), {1, 2, 3}));
  EXPECT_NEAR(own->transform().eulerAngles().y, 90, 1e-3);
  // The parent stands at x = 10 without rotation, so the template's (1, 2, 3) becomes (11, 2, 3)
  // in the world.
  EXPECT_TRUE(near(under->transform().position(), {11, 2, 3}));
  EXPECT_EQ(under->transform().parent(), &parent->transform());
  EXPECT_TRUE(near(at->transform().position(), {5, 0, 0}));
  EXPECT_TRUE(near(at->transform().find("lid")->position(), {5, 1, 0}));
  EXPECT_TRUE(near(origin->transform().position(), {0, 0, 0}));
  // One wake for each of the four copies; the template itself is never woken.
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "r.wake"), 4);

  t->setActive(false);  // the template's own flag: later copies start inactive
  calls.clear();
  GameObject* hidden = t->instantiate();
  // The copy is inactive from the start, so not even its wake is recorded.
  EXPECT_FALSE(hidden->activeSelf());
  EXPECT_TRUE(calls.empty());
}

TEST_F(LifecycleTest, LookupsSeeActiveObjectsOnly) {
  GameObject* a = GameObject::create("Target");
  a->setTag("Enemy");
  GameObject* b = GameObject::create("Target");
  b->setTag("Enemy");
  // Same name and tag as the first object, so each lookup below would have two matches if inactive
  // objects counted.
  b->setActive(false);
  GameObject* root = GameObject::create("Root");
  GameObject::create("Arm", &root->transform());
  EXPECT_EQ(GameObject::find("Target"), a);
  EXPECT_EQ(GameObject::findWithTag("Enemy"), a);
  EXPECT_EQ(GameObject::findGameObjectsWithTag("Enemy").size(), 1u);
  // A slash walks down from parent to child.
  EXPECT_NE(GameObject::find("Root/Arm"), nullptr);
  EXPECT_EQ(GameObject::find("Nobody"), nullptr);
  a->addComponent<Recorder>();
  EXPECT_EQ(findObjectOfType<Recorder>(), a->getComponent<Recorder>());
  // The component itself stays enabled; its object being inactive is enough to hide it from the
  // search by type.
  a->setActive(false);
  EXPECT_EQ(findObjectOfType<Recorder>(), nullptr);
}

TEST_F(LifecycleTest, CallbackExceptionIsLoggedAndFrameGoesOn) {
  struct Thrower : Component {
    void onUpdate() override { throw std::runtime_error("boom"); }
  };
  GameObject::create("bad")->addComponent<Thrower>();
  GameObject::create("good")->addComponent<Recorder>();
  // The exception must be caught inside the frame: if it left this call, the test would end here.
  // The other object's update must still run in the same frame.
  h.step();
  EXPECT_TRUE(testkit::Harness::logged("boom"));
  EXPECT_NE(std::find(calls.begin(), calls.end(), "r.update"), calls.end());
}

}  // namespace
