// What a fault in game or engine code cannot break: a throw of any kind ends a scene build
// or a template copy (later wakes still run), a throwing system leaves the frame whole, an
// empty handle is never dereferenced quietly, a routine that loads a scene at once touches
// nothing freed, and plain and background loads follow one rule (the last asked wins).

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Template.h"
#include "tests/testkit/Harness.h"

using namespace engine;

namespace {

struct Woken : Component {
  bool woke = false;
  void onWake() override { woke = true; }
};

TEST(ContainmentTest, AThrowOfAnyKindEndsTheBuildAndLaterWakesRun) {
  testkit::Harness h;
  h.addScene("throws", [](Scene&) {
    GameObject::create("made before")->addComponent<Woken>();
    throw 42;  // not a std::exception
  });
  h.addScene("next", [](Scene&) { GameObject::create("in next")->addComponent<Woken>(); });
  h.load("throws");
  EXPECT_TRUE(testkit::Harness::logged("Scene \"throws\": building failed"));
  EXPECT_TRUE(GameObject::find("made before")->getComponent<Woken>()->woke);

  const auto t = std::make_shared<Template>("Broken", [](GameObject& root) {
    root.addComponent<Woken>();
    throw "a C string";
  });
  GameObject* copy = instantiate(t);
  ASSERT_NE(copy, nullptr);
  EXPECT_TRUE(copy->getComponent<Woken>()->woke);
  EXPECT_TRUE(testkit::Harness::logged("Template \"Broken\": building a copy failed"));

  EXPECT_FALSE(h.engine().building());
  Scenes().load("next");
  h.step();
  EXPECT_TRUE(GameObject::find("in next")->getComponent<Woken>()->woke);
}

TEST(ContainmentTest, AThrowingSystemLeavesTheFrameWhole) {
  struct Faulty : System {
    std::string phase;
    void input() override { if (phase == "input") throw std::runtime_error("input broke"); }
    void draw() override { if (phase == "draw") throw 7; }
    void endFrame() override { if (phase == "endFrame") throw std::runtime_error("end broke"); }
  };
  for (const std::string phase : {"input", "draw", "endFrame"}) {
    SCOPED_TRACE(phase);
    testkit::Harness h;
    h.addScene("a", [](Scene&) { GameObject::create("in a"); });
    h.addScene("b", [](Scene&) { GameObject::create("in b"); });
    h.load("a");
    h.engine().system<Faulty>().phase = phase;
    GameObject* doomed = GameObject::create("doomed");
    destroy(doomed);
    Scenes().load("b");
    h.step();
    EXPECT_FALSE(h.engine().clock().inFrame);
    EXPECT_EQ(Scenes().activeName(), "b");  // the scene change at the end of the frame ran
    EXPECT_EQ(GameObject::find("doomed"), nullptr);
    EXPECT_TRUE(testkit::Harness::logged("Faulty." + phase + " failed"));
  }
}

struct Probe : Component {
  int value = 3;
};

TEST(ContainmentDeathTest, AnEmptyHandleIsNeverDereferencedQuietly) {
  testkit::Harness h;
  Ref<Probe> probe = GameObject::create("p")->addComponent<Probe>();
  EXPECT_EQ(probe->value, 3);
  destroyNow(&probe->gameObject());
  EXPECT_DEATH((void)probe->value, "Ref<.*Probe>: dereferenced an empty handle");
  const Ref<Probe> never;
  EXPECT_DEATH((void)(*never).value, "Ref<.*Probe>: dereferenced an empty handle");
}

TEST(ContainmentTest, ARoutineThatLoadsASceneAtOnceTouchesNothingFreed) {
  struct Loader : Component {
    Routine LoadAtOnce() {
      Scenes().loadNow(1);  // this component's scene, and the component, are gone after this
      co_return;
    }
  };
  testkit::Harness h;
  h.addScene("first", [](Scene&) { GameObject::create("loader")->addComponent<Loader>(); });
  h.addScene("second", [](Scene&) { GameObject::create("in second"); });
  h.load("first");
  Loader* loader = GameObject::find("loader")->getComponent<Loader>();
  loader->startRoutine(loader->LoadAtOnce());  // runs at once up to its end (ASan sees any stale write)
  EXPECT_EQ(Scenes().activeName(), "second");
  h.step(2);
  EXPECT_EQ(h.engine().routineCount(), 0u);
}

// Sequences of requests, one frame apart where a step is listed, and what follows.
TEST(ContainmentTest, PlainAndBackgroundLoadsFollowOneRuleTheLastAskedWins) {
  struct Case {
    const char* name;
    std::vector<std::string> steps;  // "bg X", "load X", "frame"
    std::string scene;               // active after the steps and two more frames
    std::vector<std::string> ops;    // state of each background load, in order: done or cancelled
  };
  const std::vector<Case> cases = {
      {"two background loads in one frame", {"bg one", "bg two"}, "two", {"cancelled", "done"}},
      {"a plain load after a background one", {"bg one", "load two"}, "two", {"cancelled"}},
      {"a plain load a frame later", {"bg one", "frame", "load two"}, "two", {"cancelled"}},
      {"a background load after a plain one", {"load two", "bg one"}, "one", {"done"}},
      {"a background load alone", {"bg one"}, "one", {"done"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testkit::Harness h;
    for (const char* n : {"zero", "one", "two"})
      h.addScene(n, [n](Scene&) { GameObject::create(std::string("in ") + n); });
    h.load("zero");
    std::vector<std::shared_ptr<AsyncOperation>> ops;
    for (const std::string& s : c.steps) {
      if (s == "frame") h.step();
      else if (s.rfind("bg ", 0) == 0) ops.push_back(Scenes().loadInBackground(s.substr(3)));
      else Scenes().load(s.substr(5));
    }
    h.step(3);
    EXPECT_EQ(Scenes().activeName(), c.scene);
    ASSERT_EQ(ops.size(), c.ops.size());
    for (std::size_t i = 0; i < ops.size(); ++i) {
      EXPECT_EQ(ops[i]->isDone(), c.ops[i] == "done") << "load " << i;
      EXPECT_EQ(ops[i]->cancelled(), c.ops[i] == "cancelled") << "load " << i;
    }
  }
}

}  // namespace
