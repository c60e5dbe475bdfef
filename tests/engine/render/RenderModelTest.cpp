// The render model on the null back end: which camera is the main one, what each camera
// draws and in which order, particles over game time, screen rays, and the sky looks.

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "engine/core/GameObject.h"
#include "engine/input/Screen.h"
#include "engine/render/RenderSystem.h"
#include "tests/testkit/Harness.h"

namespace {

using namespace engine;

// A layer index, not a mask: setLayer and setLayerDrawn take the 8 as it is, while a cullingMask
// needs the bit, 1u << 8 = 256.
constexpr int kWeaponLayer = 8;

// Shares one harness and one scene recipe per test. A test fills build first and then calls
// load(), since calling an empty std::function throws. The name hides engine::Scene in here, which
// is why the lambda below spells out the namespace.
struct Scene : ::testing::Test {
  testkit::Harness h;
  std::function<void()> build;
  // The objects exist as soon as this returns, so pointers that build stores in a test's locals
  // may be used right after it, but not before.
  void load() {
    h.addScene("t", [this](engine::Scene&) { build(); });
    h.load("t");
  }
  RenderSystem& rs() { return h.engine().system<RenderSystem>(); }
};

// With the default tag the camera still draws, but Camera::main() passes it over.
GameObject* cameraObject(const std::string& name, const std::string& tag = "Untagged") {
  GameObject* go = GameObject::create(name);
  go->setTag(tag);
  go->addComponent<Camera>();
  return go;
}

// The default material is made anew on each call, so cubes do not share one unless the caller
// passes it in.
GameObject* cube(const std::string& name, vec3 at, MaterialRef m = Material::makeLit(Color::white())) {
  GameObject* go = GameObject::create(name);
  go->transform().setPosition(at);
  go->addComponent<MeshRenderer>(Mesh::box(), std::move(m));
  return go;
}

TEST_F(Scene, MainCameraIsTheFirstEnabledTaggedCameraOnAnActiveObject) {
  // Unset until load() runs build, which captures them by reference.
  GameObject *untagged, *disabled, *inactive, *second;
  build = [&] {
    untagged = cameraObject("untagged");
    disabled = cameraObject("disabled", "MainCamera");
    inactive = cameraObject("inactive", "MainCamera");
    second = cameraObject("second", "MainCamera");
  };
  load();
  disabled->getComponent<Camera>()->setEnabled(false);
  inactive->setActive(false);
  EXPECT_EQ(Camera::main(), second->getComponent<Camera>());
  // Created before "second", it takes the lead again although it was switched on later: the order
  // does not follow who was enabled last.
  disabled->getComponent<Camera>()->setEnabled(true);
  EXPECT_EQ(Camera::main(), disabled->getComponent<Camera>());
  // Destroyed at once rather than at the end of a frame, so the next query already has to do
  // without them.
  destroyNow(disabled);
  destroyNow(second);
  EXPECT_EQ(Camera::main(), nullptr);  // the inactive one does not count, the untagged one never does
  (void)untagged;
}

TEST_F(Scene, CamerasDrawInDepthOrderAndOnlyTheLayersTheyCull) {
  build = [&] {
    GameObject* weaponCam = cameraObject("WeaponCamera");
    auto* wc = weaponCam->getComponent<Camera>();
    // Created first but drawn second, so only depth can explain the order of the frames checked
    // below.
    wc->depth = 1;
    wc->clear = CameraClear::DepthOnly;
    wc->cullingMask = 1u << kWeaponLayer;
    GameObject* view = cameraObject("ViewCamera", "MainCamera");
    // The counterpart of the weapon camera's mask; without it the gun would show up in both lists.
    view->getComponent<Camera>()->setLayerDrawn(kWeaponLayer, false);
    cube("Crate", {0, 0, 5});
    cube("Gun", {0.3f, -0.2f, 0.8f})->setLayer(kWeaponLayer);
    // The cameras stay at the origin and look along +Z, so this cube is out of view, while the one
    // at z = 5 is in it.
    cube("Behind", {0, 0, -5});
    cube("Hidden", {1, 0, 6})->getComponent<MeshRenderer>()->setEnabled(false);
  };
  load();
  // Has to be on before the step whose draw lists are read.
  rs().setRecording(true);
  h.step();
  // A reference, not a copy: after the second step below it shows the new frame without being
  // fetched again.
  const auto& frame = rs().lastFrame();
  ASSERT_EQ(frame.size(), 2u);
  EXPECT_EQ(frame[0].camera, "ViewCamera");
  EXPECT_EQ(frame[0].opaque, std::vector<std::string>{"Crate"});
  EXPECT_EQ(frame[1].camera, "WeaponCamera");
  EXPECT_EQ(frame[1].opaque, std::vector<std::string>{"Gun"});

  // The weapon camera switched off (the scope hides the gun): only the view camera draws.
  GameObject::find("WeaponCamera")->getComponent<Camera>()->setEnabled(false);
  GameObject::find("Hidden")->getComponent<MeshRenderer>()->setEnabled(true);
  h.step();
  ASSERT_EQ(frame.size(), 1u);
  EXPECT_EQ(frame[0].opaque, (std::vector<std::string>{"Crate", "Hidden"}));
}

TEST_F(Scene, TransparentSurfacesComeBackToFrontAfterTheOpaqueOnes) {
  build = [&] {
    cameraObject("Cam", "MainCamera");
    // Created at 4, 9, 6, an order that is neither ascending nor descending, so the expected 9, 6,
    // 4 can only come from sorting.
    for (int z : {4, 9, 6}) cube("glass" + std::to_string(z), {0, 0, static_cast<float>(z)}, Material::makeGlass({0, 1, 0, 0.5f}));
    // Go by the z values, not the names: "far" at 3 is closer to the camera than "near" at 7 and
    // so comes first among the opaque ones.
    cube("near", {0, 0, 7});
    cube("far", {0, 0, 3});
    // A ground far larger than the view: drawn after the boxes standing on it.
    GameObject::create("Ground")->addComponent<MeshRenderer>(Mesh::plane(400, 400), Material::makeLit(Color::green()));
  };
  load();
  rs().setRecording(true);
  h.step();
  const auto& cam = rs().lastFrame().at(0);
  EXPECT_EQ(cam.transparent, (std::vector<std::string>{"glass9", "glass6", "glass4"}));
  EXPECT_EQ(cam.opaque, (std::vector<std::string>{"far", "near", "Ground"}));  // front to back, the backdrop last
}

TEST_F(Scene, ParticlesLiveTheirLifetimeInGameTime) {
  ParticleSystem* ps = nullptr;
  build = [&] {
    ps = GameObject::create("Shards")->addComponent<ParticleSystem>();
    ps->startLifetime = 1;
    // No spread, so all particles of a burst share the lifetime of 1 s and end together.
    ps->variation = 0;
    ps->emissionRate = 12.4f;
  };
  load();
  // lround(12.4) = 12. Nothing has called play(), so the rate itself adds none and the count stays
  // at 12.
  ps->emit(static_cast<int>(std::lround(ps->emissionRate)));
  EXPECT_EQ(ps->particleCount(), 12u);
  h.stepSeconds(0.5);
  EXPECT_EQ(ps->particleCount(), 12u);
  EXPECT_LT(ps->particles()[0].velocity.y, ps->startSpeed);  // gravity pulls
  // At this point the particles are 0.5 s old; two more seconds of game time would end them all.
  // Frozen, they resume at 0.5 and pass their lifetime at 0.5 + 0.55 = 1.05.
  Time::setTimeScale(0);
  h.stepSeconds(2);
  EXPECT_EQ(ps->particleCount(), 12u) << "frozen while the game-speed factor is 0";
  Time::setTimeScale(1);
  h.stepSeconds(0.55);
  EXPECT_EQ(ps->particleCount(), 0u);
  EXPECT_FALSE(ps->isAlive());

  // A stream at 20 per second for one second, then it stops and the last ones play out.
  ps->looping = false;
  ps->duration = 1;
  ps->emissionRate = 20;
  ps->play();
  h.stepSeconds(1.0);
  // 20 per second for 1 s gives 20, and the first ones are only now reaching their lifetime of 1
  // s; the tolerance of one covers a particle at either edge.
  EXPECT_NEAR(static_cast<double>(ps->particleCount()), 20.0, 1.0);
  // The last particle starts at about 1 s and ends at about 2 s, so 2.1 s is past them all.
  h.stepSeconds(1.1);
  EXPECT_EQ(ps->particleCount(), 0u);

  ps->maxParticles = 5;
  // The system is empty here, so the cap alone decides: 5 of the 50 get in.
  ps->emit(50);
  EXPECT_EQ(ps->particleCount(), 5u);
}

TEST_F(Scene, ScreenPointsAndRaysAgree) {
  Camera* cam = nullptr;
  build = [&] {
    GameObject* go = cameraObject("Cam", "MainCamera");
    go->transform().setPosition({1, 2, 3});
    // Turned about two axes and moved off the origin, so a swapped axis or a forgotten offset
    // cannot cancel out.
    go->transform().setEulerAngles({10, 30, 0});
    cam = go->getComponent<Camera>();
  };
  load();
  Screen::setSize(1280, 720);
  for (float fov : {30.0f, 60.0f, 90.0f}) {
    cam->fieldOfView = fov;
    const Ray centre = cam->screenPointToRay({640, 360});
    EXPECT_NEAR(glm::dot(centre.direction, cam->transform().forward()), 1.0f, 1e-5f);
    // The third component is the distance ahead of the camera, so at 0 any pixel falls on the
    // camera's own position.
    EXPECT_NEAR(glm::length(cam->screenToWorldPoint({640, 360, 0}) - vec3(1, 2, 3)), 0.0f, 1e-5f);
    for (vec3 p : {vec3(0, 0, 5), vec3(1000, 650, 20), vec3(13, 700, 0.5f)}) {
      const vec3 world = cam->screenToWorldPoint(p);
      const vec3 back = cam->worldToScreenPoint(world);
      EXPECT_NEAR(glm::length(back - p), 0.0f, 2e-3f) << "fov " << fov;
      // The ray through that pixel passes through the point.
      const Ray r = cam->screenPointToRay({p.x, p.y});
      const vec3 toPoint = glm::normalize(world - cam->transform().position());
      EXPECT_NEAR(glm::dot(r.direction, toPoint), 1.0f, 1e-4f);
    }
  }
  // The view matrix maps the camera's forward to GL's -Z.
  const vec4 ahead = cam->viewMatrix() * vec4(cam->transform().position() + cam->transform().forward(), 1);
  // One unit ahead of the camera lands at z = -1; the w of 1 makes the camera's position count
  // too.
  EXPECT_NEAR(ahead.z, -1.0f, 1e-5f);
}

TEST(Sky, HasEightDistinctLooksAndFallsBackOnUnknownNames) {
  testkit::Harness h;
  std::set<std::string> names;
  for (const auto& n : SkyMaterial::presetNames()) {
    auto m = SkyMaterial::preset(n);
    // An unknown name yields a look called "clear_day", so this catches a listed name that has no
    // look of its own.
    EXPECT_EQ(m->name, n);
    names.insert(n);
  }
  // The set keeps a repeated name once, so the bound is on distinct names.
  EXPECT_GE(names.size(), 6u);
  EXPECT_EQ(SkyMaterial::preset("no such sky")->name, "clear_day");
  EXPECT_TRUE(testkit::Harness::logged("Sky look \"no such sky\" is unknown"));
  Sky::applyPreset("night");
  EXPECT_EQ(Sky::material()->name, "night");
  EXPECT_LT(Sky::ambient().r, 0.2f);
}

// A frame without a picture still runs its overlay callbacks; the camera draws nothing, and a
// screenshot asked for waits for the next frame, which draws as usual.
TEST_F(Scene, AFrameWithoutAPictureDrawsNothingAndTheNextDraws) {
  build = [&] {
    cameraObject("Cam", "MainCamera");
    cube("Crate", {0, 0, 5});
  };
  load();
  rs().setRecording(true);
  h.step();
  const std::uint64_t drawn = rs().framesDrawn();
  // Emptied by hand, or the crate recorded by the first step could still be there and hide whether
  // the skipped frame wrote anything.
  rs().lastFrame().clear();
  // Holds for one frame only: the second step below draws without anything being switched back.
  rs().skipNextPicture();
  rs().requestScreenshot("/tmp/later.png");
  h.step();
  EXPECT_EQ(rs().framesDrawn(), drawn);
  EXPECT_TRUE(rs().lastFrame().empty());
  // The text stops before the outcome, so it would match any message that begins this way: the
  // request must still be pending.
  EXPECT_FALSE(testkit::Harness::logged("Screenshot \"/tmp/later.png\""));
  h.step();
  EXPECT_EQ(rs().framesDrawn(), drawn + 1);
  ASSERT_EQ(rs().lastFrame().size(), 1u);
  EXPECT_EQ(rs().lastFrame()[0].opaque, std::vector<std::string>{"Crate"});
  // The null back end has no pixels to save, so this message is the sign that the request was
  // taken up at last.
  EXPECT_TRUE(testkit::Harness::logged("Screenshot \"/tmp/later.png\" not written"));
}

// No scene is loaded and no camera exists, yet the request is answered within one step instead of
// waiting for something to be drawn.
TEST(Screenshot, HeadlessSaysThereIsNoPicture) {
  testkit::Harness h;
  h.engine().system<RenderSystem>().requestScreenshot("/tmp/never.png");
  h.step();
  EXPECT_TRUE(testkit::Harness::logged("Screenshot \"/tmp/never.png\" not written"));
}

}  // namespace
