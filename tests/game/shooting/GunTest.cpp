// The gun's operations on the sniper rig's rifle: fire gates, zoom levels, the field of
// view's easing, the aim of a shot, and the crosshair and scope pictures.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "engine/core/Engine.h"
#include "engine/input/Screen.h"
#include "engine/render/Camera.h"
#include "engine/ui/Overlay.h"
#include "game/shooting/AS_Bullet.h"
#include "game/shooting/FPSController.h"
#include "game/shooting/Gun.h"
#include "game/shooting/GunHanddle.h"
#include "game/shooting/SniperRig.h"
#include "tests/testkit/Harness.h"

using engine::vec3;

namespace {

// Builds the sniper rig in a fresh scene for each test and steps past the first fire gate, then
// works the gun through its public fields and methods. Shots are judged by the bullet objects they
// leave in the scene, the zoom by the camera's field of view and the look's sensitivity, and the
// pictures by the overlay commands of the last frame. A step is therefore needed between changing
// the zoom and reading what the camera or the overlay shows. Zooming and drawGui are static, so
// they are shared by guns and outlive a test unless they are put back.
class GunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    h.addScene("g", [this](engine::Scene&) {
      SniperRigOptions o;
      o.touchShooting = false;
      buildSniperRig(o, &rig);
    });
    h.load("g");
    h.step(30);  // past the fire rate from time 0
  }
  // Counts the bullets that exist now, not the shots fired, so the totals in the tests hold only
  // while the earlier bullets are still in flight.
  int bullets() const { return static_cast<int>(engine::findObjectsOfType<AS_Bullet>().size()); }
  // The commands keep their drawing order, on which the scope test relies when it reads the first,
  // second and third texture.
  std::vector<engine::OverlayCommand> commandsOf(engine::OverlayCommand::Kind kind) const {
    std::vector<engine::OverlayCommand> out;
    for (const auto& c : engine::Overlay::commands())
      if (c.kind == kind) out.push_back(c);
    return out;
  }

  testkit::Harness h;
  SniperRig rig;
};

}  // namespace

TEST_F(GunTest, ShotsAreGatedByFireRateStateAndActive) {
  Gun& gun = *rig.gun;
  gun.SemiAuto = true;  // stays in state 0 between shots
  gun.FireRate = 0.4f;
  gun.Shoot();
  EXPECT_EQ(bullets(), 1);
  h.step(20);  // 0.33 s later: closer than the fire rate
  gun.Shoot();
  EXPECT_EQ(bullets(), 1);
  // Now 32 frames or 0.53 s have passed since the first shot, but only 0.2 s since the refused
  // one. A refused shot must not restart the wait.
  h.step(12);
  gun.Shoot();
  EXPECT_EQ(bullets(), 2);

  // This takes the gun well past the fire rate, so that only the state, and then only Active, can
  // hold the shot back.
  h.step(40);
  gun.gunState = 4;
  gun.Shoot();
  EXPECT_EQ(bullets(), 2);
  gun.gunState = 0;
  gun.Active = false;
  gun.Shoot();
  EXPECT_EQ(bullets(), 2);
}

TEST_F(GunTest, BoltActionShotEmptiesTheChamberUntilTheBoltIsWorked) {
  Gun& gun = *rig.gun;
  gun.Clip = 5;
  gun.Shoot();
  EXPECT_EQ(gun.gunState, 1);
  EXPECT_EQ(gun.AmmoIn, 0);
  // The shot used the round in the chamber. The clip gives up its next round only when state 2 is
  // reached, and the chamber is full again by state 0.
  EXPECT_EQ(gun.Clip, 5);
  h.step(20);
  gun.Shoot();  // state 1: nothing
  EXPECT_EQ(bullets(), 1);
  ASSERT_TRUE(h.stepUntil([&] { return gun.gunState == 2; }, 1.0));
  EXPECT_EQ(gun.Clip, 4);
  ASSERT_TRUE(h.stepUntil([&] { return gun.gunState == 0; }, 2.0));
  EXPECT_EQ(gun.AmmoIn, 1);
  EXPECT_TRUE(gun.boltout);
}

TEST_F(GunTest, ReloadRefillsFromThePackOrDoesNothingWithoutOne) {
  Gun& gun = *rig.gun;
  gun.AmmoPack = 12;
  gun.ClipSize = 10;
  gun.Reload();
  // The clip is emptied as soon as the reload starts, and its rounds do not return to the pack: 12
  // - 10 leaves 2.
  EXPECT_EQ(gun.Clip, 0);
  EXPECT_EQ(gun.gunState, 3);
  ASSERT_TRUE(h.stepUntil([&] { return gun.gunState == 0 && gun.Clip > 0; }, 4.0));
  EXPECT_EQ(gun.Clip, 10);
  EXPECT_EQ(gun.AmmoPack, 2);

  gun.AmmoPack = 0;
  gun.Reload();
  h.stepSeconds(3);
  EXPECT_EQ(gun.Clip, 0);  // nothing to reload with: the gun stays empty
  EXPECT_NE(gun.gunState, 4);
}

TEST_F(GunTest, ZoomToggleCyclesAndDropsAfterTheLastLevel) {
  Gun& gun = *rig.gun;  // four levels
  struct Step {
    int index;
    // The first press goes from level 0 straight to 1. The press after level 3 ends the zoom and
    // puts the index back to 0.
    bool zooming;
  } expected[] = {{1, true}, {2, true}, {3, true}, {0, false}, {1, true}};
  for (const Step& s : expected) {
    gun.ZoomToggle();
    EXPECT_EQ(gun.IndexZoom, s.index);
    EXPECT_EQ(Gun::Zooming, s.zooming);
  }
}

TEST_F(GunTest, ZoomDeltaStaysWithinTheLevels) {
  Gun& gun = *rig.gun;
  struct Case {
    int start, plus, result;
  } cases[] = {{0, 1, 1}, {3, 1, 3}, {3, 5, 3}, {0, 0, 0}, {0, -1, 0}, {2, 0, 1}, {1, -3, 0}};
  for (const Case& c : cases) {
    gun.IndexZoom = c.start;
    gun.ZoomDelta(c.plus);
    EXPECT_EQ(gun.IndexZoom, c.result) << c.start << " " << c.plus;
  }
  gun.Active = false;
  gun.IndexZoom = 1;
  gun.ZoomDelta(1);
  EXPECT_EQ(gun.IndexZoom, 1);
}

TEST_F(GunTest, FieldOfViewClosesATenthOfTheGapEachFrame) {
  engine::Camera& cam = *rig.viewCamera;
  ASSERT_FLOAT_EQ(cam.fieldOfView, 60);
  rig.gun->IndexZoom = 1;  // 15 degrees
  rig.gun->Zoom();
  float fov = 60;
  for (int i = 0; i < 5; ++i) {
    h.step();
    // The gap shrinks with each frame: 60 becomes 55.5 and then 51.45.
    fov += (15 - fov) / 10;
    EXPECT_NEAR(cam.fieldOfView, fov, 1e-4) << i;
  }
  // The sensitivity comes from the 15 degrees of the chosen level, not from the field of view
  // still on its way there.
  EXPECT_NEAR(rig.gun->MouseSensitiveZoom, 15 * 0.016f, 1e-6);
  rig.gun->zoomChange(40);  // the one jump
  EXPECT_FLOAT_EQ(cam.fieldOfView, 40);
  EXPECT_TRUE(testkit::Harness::logged("40"));
  h.step();
  // The jump does not change the goal, so the next frame eases from 40 towards 15 again and gives
  // 37.5. After FalseZoom the goal is 60, and the same rule gives 39.75.
  EXPECT_NEAR(cam.fieldOfView, 40 + (15 - 40) / 10.0f, 1e-4);
  rig.gun->FalseZoom();
  h.step();
  EXPECT_NEAR(cam.fieldOfView, 37.5f + (60 - 37.5f) / 10, 1e-4);
}

TEST_F(GunTest, ZoomedSensitivityAndNoiseReachTheLook) {
  rig.gun->IndexZoom = 2;
  rig.gun->Zoom();
  h.step(2);
  EXPECT_TRUE(rig.look->Noise);
  EXPECT_NEAR(rig.look->sensitivityXMult, 8 * 0.016f, 1e-6);
  rig.gun->FalseZoom();
  h.step();
  EXPECT_FALSE(rig.look->Noise);
  EXPECT_FLOAT_EQ(rig.look->sensitivityYMult, 1);
}

TEST_F(GunTest, WithoutSpreadTheShotFollowsTheViewPlusTheOffset) {
  rig.look->mouseDirection = {2, 1};  // turn the view somewhere off the axes
  h.step(20);
  rig.look->mouseDirection = {0, 0};
  // The view is given time to come to rest, so that the camera read after the shot has the
  // direction the shot used.
  h.step(40);
  Gun& gun = *rig.gun;
  gun.Offset = {3, -2};
  gun.Spread = 0;
  gun.Shoot();
  auto list = engine::findObjectsOfType<AS_Bullet>();
  ASSERT_EQ(list.size(), 1u);
  const engine::Transform& cam = rig.viewCamera->transform();
  // The offset counts in thousandths and is added along the world's axes, not the camera's. A view
  // turned off the axes tells the two apart.
  const vec3 expected = glm::normalize(cam.forward() + vec3(3, -2, 0) * 0.001f);
  const vec3 got = list[0]->transform().forward();
  EXPECT_NEAR(got.x, expected.x, 1e-5);
  EXPECT_NEAR(got.y, expected.y, 1e-5);
  EXPECT_NEAR(got.z, expected.z, 1e-5);
  EXPECT_NEAR(glm::distance(list[0]->transform().position(), cam.position()), 0, 1e-3);
}

TEST_F(GunTest, SpreadStaysWithinItsThousandths) {
  Gun& gun = *rig.gun;
  gun.SemiAuto = true;
  // One call to Shoot releases all 20 bullets.
  gun.BulletNum = 20;
  gun.Spread = 4;
  gun.Shoot();
  const vec3 f = rig.viewCamera->transform().forward();
  const auto list = engine::findObjectsOfType<AS_Bullet>();
  ASSERT_EQ(list.size(), 20u);
  bool different = false;
  for (const AS_Bullet* b : list) {
    const vec3 d = b->transform().forward();
    // Each axis moves by at most 4 thousandths: the angle off the view stays within that.
    EXPECT_LE(std::acos(std::min(1.0f, glm::dot(d, f))), std::sqrt(3.0f) * 0.004f + 1e-4f);
    different = different || glm::distance(d, list[0]->transform().forward()) > 1e-6f;
  }
  // Without this check, bullets that all flew straight ahead would pass as well.
  EXPECT_TRUE(different);
}

TEST_F(GunTest, ScopePictureAndLabelWhileZoomed) {
  rig.gun->Offset = {1.5f, -2};
  rig.gun->Zoom();
  h.step();
  const auto textures = commandsOf(engine::OverlayCommand::Kind::Texture);
  ASSERT_FALSE(textures.empty());
  const float w = static_cast<float>(engine::Screen::width()), hgt = static_cast<float>(engine::Screen::height());
  EXPECT_EQ(textures.front().texture, rig.gun->CrosshairZoom);
  // The picture is a square as high as the screen and centred across it: on a 1280 by 720 screen
  // it starts at x = 280 and is 720 wide.
  EXPECT_EQ(textures.front().rect, (engine::Rect{w / 2 - hgt / 2, 0, hgt, hgt}));
  const auto labels = commandsOf(engine::OverlayCommand::Kind::Label);
  // The read-out is black, drawn last over its pale halo.
  auto label = std::find_if(labels.rbegin(), labels.rend(), [](const auto& c) { return c.text.rfind("H ", 0) == 0; });
  ASSERT_NE(label, labels.rend());
  EXPECT_EQ(label->text, "H 1.5 : V -2");
  EXPECT_EQ(label->style.fontSize, 24);
  EXPECT_EQ(label->textColor(), engine::Color::black());
  const auto halo = std::count_if(labels.begin(), labels.end(), [](const auto& c) {
    return c.text == "H 1.5 : V -2" && c.textColor().r > 0.8f;
  });
  // The same text is drawn four more times in a pale colour, which keeps the black read-out
  // legible on a dark background.
  EXPECT_EQ(halo, 4);
  // Off both centre lines, so it never covers what the cross is laid on, and inside the lens.
  const engine::Rect& r = label->rect;
  EXPECT_TRUE(r.x > w / 2 || r.x + r.width < w / 2) << r.x;
  EXPECT_TRUE(r.y > hgt / 2 || r.y + r.height < hgt / 2) << r.y;
  // The corner of the label at its left and lower edge must lie within 0.49 of the screen height
  // from the centre, just inside the lens radius of one half.
  EXPECT_LT(std::hypot(r.x - w / 2, r.y + r.height - hgt / 2), hgt * 0.49f);
  // On a wide screen the sides beyond the square picture are black to the edges.
  ASSERT_GE(textures.size(), 3u);
  EXPECT_LE(textures[1].rect.x, 0.0f);
  EXPECT_GE(textures[1].rect.x + textures[1].rect.width, w / 2 - hgt / 2);
  EXPECT_GE(textures[2].rect.x + textures[2].rect.width, w);
  EXPECT_LE(textures[2].rect.x, w / 2 + hgt / 2);
}

TEST_F(GunTest, CrosshairWhenNotZoomedAndNothingWithoutDrawGui) {
  h.step();
  auto textures = commandsOf(engine::OverlayCommand::Kind::Texture);
  auto cross = std::find_if(textures.begin(), textures.end(),
                            [&](const auto& c) { return c.texture == rig.gun->CrosshairImg; });
  ASSERT_NE(cross, textures.end());
  // The crosshair is drawn slightly transparent and at the picture's own width.
  EXPECT_FLOAT_EQ(cross->color.a, 0.8f);
  EXPECT_FLOAT_EQ(cross->rect.width, static_cast<float>(rig.gun->CrosshairImg->width()));

  Gun::drawGui = false;
  h.step();
  rig.gun->Zoom();
  h.step();
  textures = commandsOf(engine::OverlayCommand::Kind::Texture);
  for (const auto& c : textures) {
    EXPECT_NE(c.texture, rig.gun->CrosshairImg);
    EXPECT_NE(c.texture, rig.gun->CrosshairZoom);
  }
  // The flag is static and would otherwise stay off for the tests that follow. The checks above
  // are EXPECTs, which carry on after a failure, so this line is still reached.
  Gun::drawGui = true;
}

TEST_F(GunTest, SwitchingGunsArmsOnlyTheChosenOne) {
  GunHanddle& holder = *rig.holder;
  ASSERT_EQ(holder.Guns.size(), 1u);
  // Index 5 lies beyond the list of one gun, so the gun is put away and none takes its place.
  holder.SwitchGun(5);
  EXPECT_FALSE(rig.gun->Active);
  EXPECT_FALSE(rig.gun->gameObject().activeSelf());
  holder.SwitchGun();  // wraps to 0
  EXPECT_TRUE(rig.gun->Active);
  EXPECT_EQ(holder.CurrentGun.get(), rig.gun);
}
