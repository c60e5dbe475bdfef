// Scenes: build order, requests at the end of the frame (the last one wins), background
// and additive loads, objects kept across scene changes, bad names and indices.

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "tests/testkit/Harness.h"

using namespace engine;

namespace {

// Registers four scenes, each creating one object named after its scene, and drives scene changes
// through the harness frame by frame. A test files requests with Scenes(), steps the harness so
// they take effect, then looks objects up by name to see which scenes are alive. The registration
// order sets the build indices, 0 for "zero" up to 3 for "overlay". The constructor loads "zero",
// so that scene is active when a test body starts.
struct SceneTest : ::testing::Test {
  SceneTest() {
    for (const char* n : {"zero", "one", "two", "overlay"})
      h.addScene(n, [n](Scene&) { GameObject::create(std::string("in ") + n); });
    h.load("zero");
  }
  testkit::Harness h;
};

TEST_F(SceneTest, LoadTakesEffectAtEndOfFrameAndLastRequestWins) {
  Scenes().load("one");
  EXPECT_EQ(Scenes().activeName(), "zero");
  // Index 2 is "two". It replaces the pending request for "one", and "zero" stays active until the
  // step.
  Scenes().load(2);
  h.step();
  EXPECT_EQ(Scenes().activeName(), "two");
  EXPECT_EQ(Scenes().activeIndex(), 2);
  EXPECT_EQ(GameObject::find("in zero"), nullptr);
  EXPECT_NE(GameObject::find("in two"), nullptr);
}

TEST_F(SceneTest, BackgroundLoadCompletesAFrameLater) {
  // The returned operation is the way to poll for completion: still open after the first step,
  // done after the second.
  auto op = Scenes().loadInBackground("one");
  h.step();
  EXPECT_FALSE(op->isDone());
  EXPECT_EQ(Scenes().activeName(), "zero");
  h.step();
  EXPECT_TRUE(op->isDone());
  EXPECT_EQ(Scenes().activeName(), "one");
}

TEST_F(SceneTest, AdditiveSceneLoadsOnTopAndUnloads) {
  Scenes().loadAdditive("overlay");
  h.step();
  EXPECT_EQ(Scenes().activeName(), "zero");
  EXPECT_NE(GameObject::find("in overlay"), nullptr);
  EXPECT_NE(GameObject::find("in zero"), nullptr);
  Scenes().unload("overlay");
  h.step();
  EXPECT_EQ(GameObject::find("in overlay"), nullptr);
  EXPECT_NE(GameObject::find("in zero"), nullptr);
}

TEST_F(SceneTest, KeptObjectsSurviveSceneChanges) {
  GameObject* keeper = GameObject::create("keeper");
  GameObject::create("child", &keeper->transform());
  // Just the parent is passed here; its child is kept along with it.
  keepAcrossScenes(keeper);
  Scenes().load("one");
  h.step();
  EXPECT_NE(GameObject::find("keeper"), nullptr);
  EXPECT_NE(GameObject::find("keeper/child"), nullptr);
}

TEST_F(SceneTest, AChildLivesInItsParentsScene) {
  GameObject* keeper = GameObject::create("keeper");
  keepAcrossScenes(keeper);
  GameObject* visitor = GameObject::create("visitor");  // made in the active scene
  // Reparenting moves the visitor out of "zero" and in with the kept objects, so the load below
  // spares it.
  visitor->transform().setParent(&keeper->transform());
  GameObject* local = GameObject::create("local");
  GameObject* leaver = GameObject::create("leaver", &keeper->transform());
  leaver->transform().setParent(&local->transform());
  Scenes().load("one");
  h.step();
  EXPECT_NE(GameObject::find("keeper/visitor"), nullptr);  // kept with its parent
  EXPECT_EQ(GameObject::find("leaver"), nullptr);          // left with its parent's scene
  // One more frame runs with the kept pair after "zero" and its objects are gone.
  h.step();
}

TEST_F(SceneTest, UnknownScenesAreLoggedAndIgnored) {
  Scenes().load("nowhere");
  Scenes().load(7);
  // Valid indices are 0 to 3, so this covers the low side and 7 the high side.
  Scenes().load(-1);
  Scenes().unload("nowhere");
  h.step();
  EXPECT_EQ(Scenes().activeName(), "zero");
  EXPECT_TRUE(testkit::Harness::logged("Scene \"nowhere\" is not in the build"));
  EXPECT_TRUE(testkit::Harness::logged("Scene build index 7 is not in the build"));
  // An unknown name still yields an operation, already done, so code that waits on it does not
  // hang.
  EXPECT_TRUE(Scenes().loadInBackground("nowhere")->isDone());
}

}  // namespace
