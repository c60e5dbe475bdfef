// Touch aiming: the look controller's smoothing, limits and kick; the screen pads; the
// input controllers' bindings.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/input/InputSystem.h"
#include "engine/render/Camera.h"
#include "game/shooting/FPSController.h"
#include "game/shooting/FPSInputControllerMobile.h"
#include "game/shooting/Gun.h"
#include "game/shooting/GunHanddle.h"
#include "game/shooting/SniperRig.h"
#include "game/shooting/TouchScreenVal1.h"
#include "kits/fps/CharacterMotor.h"
#include "tests/testkit/Harness.h"

using engine::Rect;
using engine::vec2;

namespace {

// A bare look rig: body with motor and look controller, a camera under it.
class LookTest : public ::testing::Test {
 protected:
  // The camera hangs under the body, where the controller finds it by itself. No test assigns
  // FPSCamera, and the first one asserts that it is set.
  void SetUp() override {
    h.addScene("s", [this](engine::Scene&) {
      engine::GameObject* body = engine::GameObject::create("Body");
      body->addComponent<kits::CharacterMotor>();
      look = body->addComponent<FPSController>();
      engine::GameObject::create("Cam", &body->transform())->addComponent<engine::Camera>();
    });
    h.load("s");
    h.step();
  }
  testkit::Harness h;
  FPSController* look = nullptr;
};

}  // namespace

// Input moves the target yaw, rotationXtemp, by 15 degrees per unit of mouseDirection, and
// rotationX then covers a third of the gap each frame: 5, 8.33, 10.56, 12.04, 13.02.
TEST_F(LookTest, OneImpulseClosesAThirdOfTheRemainingTurnEachFrame) {
  ASSERT_TRUE(look->FPSCamera);  // found under the rig
  look->mouseDirection = {1, 0};
  h.step();
  // Cleared after one frame, since a direction left in place would push the target on by another
  // 15 degrees with every step.
  look->mouseDirection = {0, 0};
  EXPECT_FLOAT_EQ(look->rotationXtemp, 15);
  float expected = 5;
  EXPECT_NEAR(look->rotationX, expected, 1e-4);
  for (int i = 0; i < 4; ++i) {
    h.step();
    expected += (15 - expected) / 3;
    EXPECT_NEAR(look->rotationX, expected, 1e-4);
  }
  // The pivot (the body itself: no FPSmain) carries the yaw.
  EXPECT_NEAR(look->transform().eulerAngles().y, expected, 1e-2);
}

// The input stays on for all five frames, so it is the zero time scale alone that holds both
// angles at 0.
TEST_F(LookTest, AtGameSpeedZeroTheViewDoesNotTurn) {
  engine::Time::setTimeScale(0);
  look->mouseDirection = {1, 1};
  h.step(5);
  EXPECT_FLOAT_EQ(look->rotationX, 0);
  EXPECT_FLOAT_EQ(look->rotationY, 0);
}

// The target is limited as well as the view. If only rotationY were held at 60, rotationYtemp
// would run on by 150 a frame and the view would stick at the limit until the player had undone
// the surplus.
TEST_F(LookTest, PitchStaysWithinItsLimitsAndYawSnapsAtAFullTurn) {
  look->mouseDirection = {0, 10};  // 150 degrees a frame upwards
  for (int i = 0; i < 30; ++i) {
    h.step();
    EXPECT_LE(look->rotationY, 60.0f);
    EXPECT_LE(look->rotationYtemp, 60.0f);
  }
  EXPECT_NEAR(look->rotationY, 60, 1e-3);
  look->mouseDirection = {0, -10};
  // Closing a third per frame leaves (2/3)^30 of the gap, about 0.000005. Over the 120 degrees
  // from 60 to -60 that is some 0.0006, just inside the tolerance of 0.001, so fewer frames here
  // would fail the check.
  h.step(30);
  EXPECT_NEAR(look->rotationY, -60, 1e-3);

  look->mouseDirection = {0, 0};
  look->rotationX = 350;
  // The target lies 40 degrees ahead, so the step reaches 363.33 with 26.67 still to turn. Both
  // values drop to 0 together and that remainder is given up; a target left at 390 would send the
  // view round once more.
  look->rotationXtemp = 390;
  h.step();  // 350 + 40 / 3 passes 360
  EXPECT_FLOAT_EQ(look->rotationX, 0);
  EXPECT_FLOAT_EQ(look->rotationXtemp, 0);
}

TEST_F(LookTest, KickFadesByATwentiethPerFrame) {
  look->stunY = 10;
  h.step(10);
  EXPECT_NEAR(look->stunY, 10 * std::pow(0.95f, 10.0f), 1e-4);  // about 6
  // A literal beside the formula, so that a mistake in the formula above cannot hide a wrong fade.
  EXPECT_NEAR(look->stunY, 5.99, 0.01);
}

// There is no mouse input here, so whatever still moves rotationXtemp is the noise. Once
// breathHolderVal has eased to almost nothing, a frame may shift the target by no more than a
// thousandth of a degree.
TEST_F(LookTest, HeldBreathFadesTheScopeNoiseOut) {
  look->Noise = true;
  look->breathHolderValtarget = 0;
  h.step(60);
  EXPECT_LT(look->breathHolderVal, 0.002f);
  const float before = look->rotationXtemp;
  h.step();
  EXPECT_NEAR(look->rotationXtemp, before, 1e-3);
}

// Both calls are made before the step: speedFactor reaches the motor at once, while the position
// changes only when the frame runs. The easing for one frame of 1/60 s takes 1.7 to about 1.688.
TEST_F(LookTest, MoveAndBoostReachTheBody) {
  look->Move({1, 0, 0});
  look->Boost(1.7f);
  EXPECT_EQ(look->direction, engine::vec3(1, 0, 0));
  kits::CharacterMotor& motor = *look->motor;
  EXPECT_FLOAT_EQ(motor.speedFactor, 1.7f);
  h.step();
  EXPECT_NEAR(motor.speedFactor, 1.7f + (1 - 1.7f) / 60, 1e-4);  // eases back towards 1
  EXPECT_GT(look->transform().position().x, 0);
}

// [SECTION] Screen pads (1280 x 720)

TEST(TouchPadAnchors, EveryAnchorResolvesAsTheTableSays) {
  // The rectangle's x and y are offsets added to the anchored place, with the same sign at every
  // edge. TopRight gives 1280 - 200 + 10 = 1090 and Bottom gives 720 - 100 + 20 = 640, so a
  // positive offset pushes a right or bottom pad past the screen edge. Middle gives 360 - 50 + 20
  // = 330.
  const Rect a{10, 20, 200, 100};
  struct Case {
    TouchPosition anchor;
    float left, top;
  } cases[] = {
      {TouchPosition::Top, 10 + 640 - 100, 20},     {TouchPosition::Middle, 550, 330},
      {TouchPosition::Bottom, 550, 720 - 100 + 20}, {TouchPosition::TopLeft, 10, 20},
      {TouchPosition::TopRight, 1090, 20},          {TouchPosition::MiddleLeft, 10, 330},
      {TouchPosition::MiddleRight, 1090, 330},      {TouchPosition::BottomLeft, 10, 640},
      {TouchPosition::BottomRight, 1090, 640},
  };
  for (const Case& c : cases) {
    const Rect r = TouchScreenVal1::resolve(a, c.anchor, 1280, 720);
    EXPECT_EQ(r, (Rect{c.left, c.top, 200, 100})) << static_cast<int>(c.anchor);
  }
  // Halves are whole pixels: an odd screen size rounds the centre down.
  EXPECT_FLOAT_EQ(TouchScreenVal1::resolve({0, 0, 200, 200}, TouchPosition::Middle, 1281, 721).x, 540);
}

TEST(TouchPad, PressReleaseAndDirectionFollowTheFingersInside) {
  testkit::Harness h;
  h.addScene("s", [](engine::Scene&) { engine::GameObject::create("x"); });
  h.load("s");
  TouchScreenVal1 pad({0, 0, 200, 200}, TouchPosition::Middle);
  // Centred on 1280 x 720: 640 - 100 = 540 and 360 - 100 = 260. The initial button position is the
  // centre of that area, not its corner.
  EXPECT_EQ(pad.AreaTouch, (Rect{540, 260, 200, 200}));
  EXPECT_EQ(pad.buttonPositionInitial, vec2(640, 360));

  h.touchDown(600, 400);  // bottom-left pixels: top-left y 320, inside
  h.step();
  EXPECT_TRUE(pad.OnTouchPress());
  EXPECT_TRUE(pad.IsPressed);
  EXPECT_EQ(pad.OnTouchDirection(false), vec2(0.0f));  // first frame: only the reference point
  h.touchMove(630, 400);
  h.step();
  EXPECT_EQ(pad.OnTouchDirection(false), vec2(1, 0));
  h.touchMove(630, 440);  // upwards on the screen: y up in the direction
  h.step();
  // Measured from the first touch at (600, 400), not from the previous frame: (30, 40) has length
  // 50, which gives (0.6, 0.8). A frame-to-frame direction would be (0, 1).
  EXPECT_EQ(pad.OnTouchDirection(false), vec2(0.6f, 0.8f));
  h.touchMove(900, 440);  // out of the pad
  h.step();
  EXPECT_EQ(pad.OnTouchDirection(false), vec2(0.0f));
  // Sliding out of the pad stops the direction but is no release, because the finger is still
  // down.
  EXPECT_FALSE(pad.OnTouchRelease());
  // Back inside the area (x from 540 to 740) before lifting, so that the release happens on the
  // pad.
  h.touchMove(700, 400);
  h.step();
  h.touchUp();
  h.step();
  EXPECT_TRUE(pad.OnTouchRelease());
  // The pad is a local object and no component of the scene, so the test calls Update itself to
  // clear the pressed flag.
  pad.Update();
  EXPECT_FALSE(pad.IsPressed);
}

// Two pads over the same area read the same finger, so only the flag passed to OnDragDirection
// sets their results apart.
TEST(TouchPad, FixedDragHalvesOnceTheFingerStops) {
  testkit::Harness h;
  h.addScene("s", [](engine::Scene&) { engine::GameObject::create("x"); });
  h.load("s");
  TouchScreenVal1 fixed({0, 0, 400, 400}, TouchPosition::Middle);
  TouchScreenVal1 free({0, 0, 400, 400}, TouchPosition::Middle);
  h.touchDown(600, 360);
  h.step();
  // The first call with the finger down only sets the starting point, so its result is ignored.
  // The 80 pixels below are counted from here.
  fixed.OnDragDirection(true);
  free.OnDragDirection(false);
  h.touchMove(680, 360);
  h.step();
  EXPECT_EQ(fixed.OnDragDirection(true), vec2(80, 0));
  EXPECT_EQ(free.OnDragDirection(false), vec2(80, 0));
  h.step();
  EXPECT_EQ(fixed.OnDragDirection(true), vec2(40, 0));
  EXPECT_EQ(free.OnDragDirection(false), vec2(80, 0));  // the offset from where it began
  h.step();
  EXPECT_EQ(fixed.OnDragDirection(true), vec2(20, 0));
}

// [SECTION] Input controllers

TEST(InputControllers, DesktopKeysReachTheWeaponHolder) {
  testkit::Harness h;
  SniperRig rig;
  h.addScene("g", [&rig](engine::Scene&) {
    SniperRigOptions o;
    o.touchShooting = false;
    buildSniperRig(o, &rig);
  });
  h.load("g");
  h.step(20);
  struct Case {
    engine::Key key;
    // The order matters: X and V bring the offset back to zero, which proves something only
    // because Z and C have just moved it.
    vec2 offset;
  } cases[] = {{engine::Key::Z, {0, -1}}, {engine::Key::X, {0, 0}}, {engine::Key::C, {-1, 0}}, {engine::Key::V, {0, 0}}};
  for (const Case& c : cases) {
    h.key(c.key, true);
    h.step();
    h.key(c.key, false);
    h.step();
    EXPECT_EQ(rig.gun->Offset, c.offset);
  }
  h.key(engine::Key::LeftAlt, true);  // "Fire2" toggles the scope
  h.step();
  h.key(engine::Key::LeftAlt, false);
  h.step();
  EXPECT_TRUE(Gun::Zooming);
  engine::InputSystem::current().mouseWheel(-1);
  // The wheel event waits until the next step, so the level set here is the one it lowers, from 2
  // to 1.
  rig.gun->IndexZoom = 2;
  h.step();
  EXPECT_EQ(rig.gun->IndexZoom, 1);
  h.key(engine::Key::LeftCtrl, true);  // "Fire1" held fires (the fire rate and the bolt limit it)
  h.step(3);
  h.key(engine::Key::LeftCtrl, false);
  h.step();
  EXPECT_EQ(rig.gun->AmmoIn, 0);
}

TEST(InputControllers, MobileFireWithoutBulletsShowsTheNoticeAndHidesItLater) {
  testkit::Harness h;
  FPSInputControllerMobile* mobile = nullptr;
  engine::GameObject* notice = nullptr;
  h.addScene("g", [&](engine::Scene&) {
    engine::GameObject* rig = engine::GameObject::create("Rig");
    rig->addComponent<GunHanddle>();
    mobile = rig->addComponent<FPSInputControllerMobile>();
    notice = engine::GameObject::create("NoBullet");
    notice->setActive(false);
    mobile->NoBullet = notice;
  });
  h.load("g");
  // A static count, shared by all controllers and not tied to this scene, so the test sets it
  // itself rather than rely on what it held before.
  FPSInputControllerMobile::bulletCount = 0;
  h.key(engine::Key::LeftCtrl, true);
  h.step();
  h.key(engine::Key::LeftCtrl, false);
  EXPECT_TRUE(testkit::Harness::logged("Dont shoot "));
  EXPECT_TRUE(notice->activeSelf());
  // The two checks bracket the delay: the notice is still up after 1.9 s and gone after 2.1 s.
  h.stepSeconds(1.9);
  EXPECT_TRUE(notice->activeSelf());
  h.stepSeconds(0.2);
  EXPECT_FALSE(notice->activeSelf());
}
