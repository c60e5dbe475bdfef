// The sniper rig as a player meets it: hold to raise the scope, lift to fire, the scope
// slider, and a level's bullets running out.

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/input/Screen.h"
#include "engine/render/Camera.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/gameplay/GameDialogs_LS6.h"
#include "game/gameplay/GameManager_LS6.h"
#include "game/gameplay/ObjectiveHandler.h"
#include "game/shooting/AS_Bullet.h"
#include "game/shooting/Gun.h"
#include "game/shooting/GunHanddle.h"
#include "game/shooting/SniperRig.h"
#include "game/shooting/SniperTriggerOnTouch.h"
#include "game/shooting/SniperZoom.h"
#include "game/shooting/UiBullets.h"
#include "tests/testkit/Harness.h"

namespace {

class SniperRigTest : public ::testing::Test {
 protected:
  void build(int clip = 30, bool withLevel = false) {
    h.addScene("g", [this, clip, withLevel](engine::Scene&) {
      if (withLevel) {
        engine::GameObject::create("ObjectiveHandler")->addComponent<ObjectiveHandler>();
        engine::GameObject::create("GameManager")->addComponent<GameManager_LS6>();
        engine::GameObject::create("GameDialogs")->addComponent<GameDialogs_LS6>();
      }
      SniperRigOptions o;
      o.clip = clip;
      buildSniperRig(o, &rig);
    });
    h.load("g");
    h.step(2);
    engine::Time::setTimeScale(1);  // as the Play press does
  }
  int bullets() const { return static_cast<int>(engine::findObjectsOfType<AS_Bullet>().size()); }
  void holdFor(int frames) {
    h.touchDown(640, 360);
    h.step(frames);
  }

  testkit::Harness h;
  SniperRig rig;
};

}  // namespace

TEST_F(SniperRigTest, TapShorterThanTheHoldNeitherRaisesNorFires) {
  build();
  holdFor(40);  // two thirds of a second
  h.touchUp();
  h.step(3);
  EXPECT_FALSE(Gun::Zooming);
  EXPECT_FALSE(rig.trigger->scopeIsActive);
  EXPECT_EQ(bullets(), 0);
  EXPECT_EQ(rig.gun->AmmoIn, 1);
  EXPECT_FALSE(testkit::Harness::logged("is touch pressed"));
  EXPECT_FLOAT_EQ(rig.trigger->calculateSatyTime, 0.1f);
}

TEST_F(SniperRigTest, HoldRaisesOnceLiftFiresOnceAndLowersHalfASecondLater) {
  build();
  holdFor(50);
  EXPECT_FALSE(Gun::Zooming);
  h.step(10);  // past one second of holding
  EXPECT_TRUE(Gun::Zooming);
  EXPECT_EQ(rig.gun->IndexZoom, 1);
  EXPECT_TRUE(testkit::Harness::logged("is touch pressed 1"));
  h.step(30);  // every held frame logs, but the scope is raised only once (Zoom toggles)
  EXPECT_TRUE(Gun::Zooming);
  EXPECT_GT(testkit::Harness::loggedCount("is touch pressed 1"), 20);

  h.touchUp();
  h.step();
  EXPECT_EQ(bullets(), 1);
  EXPECT_EQ(rig.gun->AmmoIn, 0);
  EXPECT_EQ(rig.gun->gunState, 1);
  h.step(26);  // 0.45 s after the shot
  EXPECT_TRUE(Gun::Zooming);
  h.step(6);
  EXPECT_FALSE(Gun::Zooming);
  EXPECT_FALSE(rig.trigger->scopeIsActive);
  EXPECT_FLOAT_EQ(rig.slider->value(), 0);
  EXPECT_EQ(rig.gun->Clip, 30);  // the bolt has not been worked yet, so a single shot left all 30
}

TEST_F(SniperRigTest, TouchControlOffMeansTouchesDoNothingUntilTheDelayedReturn) {
  build();
  rig.trigger->DisableTouchContol();
  rig.trigger->ActiveTouchContolWithDelay();
  holdFor(70);
  EXPECT_FALSE(Gun::Zooming);  // the first 1.5 s are not counted
  h.touchUp();
  h.step();
  EXPECT_EQ(bullets(), 0);
  h.step(30);
  EXPECT_TRUE(rig.trigger->ShootingUsingTouch);
}

TEST_F(SniperRigTest, SliderPicksTheZoomLevelAndZeroDropsTheScope) {
  build();
  rig.slider->setValue(2.7f);
  EXPECT_EQ(rig.gun->IndexZoom, 2);
  EXPECT_TRUE(Gun::Zooming);
  EXPECT_FLOAT_EQ(rig.zoom->zoomValue, 2);
  rig.slider->setValue(3);
  EXPECT_EQ(rig.gun->IndexZoom, 3);
  EXPECT_TRUE(Gun::Zooming);  // a second raise must not toggle it off
  h.step(3);
  EXPECT_TRUE(Gun::Zooming);
  rig.slider->setValue(0);
  EXPECT_FALSE(Gun::Zooming);
  EXPECT_EQ(rig.gun->IndexZoom, 0);
  EXPECT_FALSE(rig.zoom->setZoom);
}

TEST_F(SniperRigTest, LevelWithThreeBulletsAllowsThreeShotsThenFails) {
  build(3, true);
  ObjectiveHandler::instance->Enemies = 2;
  std::vector<std::string> shown;
  for (int shot = 0; shot < 3; ++shot) {
    ASSERT_TRUE(h.stepUntil([&] { return rig.gun->gunState == 0 && rig.gun->AmmoIn == 1; }, 5)) << shot;
    h.step(15);  // past the fire rate
    rig.holder->Shoot();
    EXPECT_EQ(rig.gun->AmmoIn, 0) << shot;
    ASSERT_TRUE(h.stepUntil([&] { return rig.gun->gunState == 2; }, 3)) << shot;  // the bolt is worked
    h.step();
    shown.push_back(rig.counter->TotalBulletsText->text);
  }
  EXPECT_EQ(shown, (std::vector<std::string>{"2", "1", "0"}));
  EXPECT_FALSE(GameDialogs_LS6::instance->diaCalled) << "the last bullet is still flying and may yet hit";
  h.stepSeconds(3.1);  // it meets nothing here and ends with its life
  EXPECT_TRUE(GameDialogs_LS6::instance->diaCalled);
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0);
}

TEST_F(SniperRigTest, EmptyMagazineWithNoTargetsLeftDoesNotFail) {
  build(1, true);
  ObjectiveHandler::instance->Enemies = 0;
  h.step(15);
  rig.holder->Shoot();
  h.stepSeconds(3);
  EXPECT_EQ(rig.gun->Clip, 0);
  EXPECT_FALSE(GameDialogs_LS6::instance->diaCalled);
}

TEST_F(SniperRigTest, WeaponCameraHidesWhileZoomed) {
  build();
  rig.holder->Zoom();
  h.step();
  EXPECT_FALSE(rig.weaponCamera->enabled());
  rig.holder->FalseZoom();
  h.step();
  EXPECT_TRUE(rig.weaponCamera->enabled());
}
