// The touch-control kit: anchored rectangles, a zone dragging the look axes, the stick, a
// button's edges, and the desktop stand-ins.

#include <gtest/gtest.h>

#include "engine/input/InputSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiRect.h"
#include "kits/touch/TouchButton.h"
#include "kits/touch/TouchControls.h"
#include "kits/touch/TouchStick.h"
#include "kits/touch/TouchZone.h"
#include "tests/testkit/Harness.h"

using engine::Rect;
using engine::vec2;
using kits::Anchor;

namespace {

// Screen 1280 x 720. Touches are fed in bottom-left pixels; rectangles are top-left.
class TouchKit : public ::testing::Test {
 protected:
  void SetUp() override {
    h.addScene("s", [this](engine::Scene&) {
      auto* o = engine::GameObject::create("controls");
      zone = o->addComponent<kits::TouchZone>();
      zone->area = {0, 0, 400, 720};
      zone->anchor = Anchor::TopLeft;
      stick = o->addComponent<kits::TouchStick>();
      stick->area = {-100, 0, 200, 200};  // centre at (1080, 360) top-left
      stick->anchor = Anchor::MiddleRight;
      button = o->addComponent<kits::TouchButton>();
      button->area = {-20, -20, 100, 100};
      button->anchor = Anchor::BottomRight;  // (1160..1260, 600..700) top-left
    });
    h.load("s");
    h.step();
  }
  engine::InputSystem& input() { return engine::InputSystem::current(); }
  kits::TouchControls& kit() { return kits::TouchControls::current(); }
  // A top-left pixel as a touch position.
  static vec2 at(float x, float yTop) { return {x, 720 - yTop}; }

  testkit::Harness h;
  kits::TouchZone* zone = nullptr;
  kits::TouchStick* stick = nullptr;
  kits::TouchButton* button = nullptr;
};

}  // namespace

TEST(TouchKitAnchors, EveryAnchorResolvesOnTheScreen) {
  const Rect a{10, 20, 200, 100};
  struct Case {
    Anchor anchor;
    float left, top;
  } cases[] = {
      {Anchor::Top, 10 + 640 - 100, 20},          {Anchor::Middle, 10 + 640 - 100, 20 + 360 - 50},
      {Anchor::Bottom, 10 + 640 - 100, 720 - 80}, {Anchor::TopLeft, 10, 20},
      {Anchor::TopRight, 1280 - 200 + 10, 20},    {Anchor::MiddleLeft, 10, 20 + 360 - 50},
      {Anchor::MiddleRight, 1090, 330},           {Anchor::BottomLeft, 10, 640},
      {Anchor::BottomRight, 1090, 640},
  };
  for (const Case& c : cases) {
    const Rect r = kits::resolveAnchored(a, c.anchor, 1280, 720);
    EXPECT_FLOAT_EQ(r.x, c.left) << static_cast<int>(c.anchor);
    EXPECT_FLOAT_EQ(r.y, c.top) << static_cast<int>(c.anchor);
    EXPECT_FLOAT_EQ(r.width, 200);
    EXPECT_FLOAT_EQ(r.height, 100);
  }
}

TEST_F(TouchKit, ZoneDragsTheLookAxesUntilTheFingerLifts) {
  input().touchDown(3, at(100, 300));
  h.step();
  EXPECT_EQ(zone->finger(), 3);
  EXPECT_FLOAT_EQ(kit().axis("Mouse X"), 0);  // no motion in the frame it began

  input().touchMove(3, at(200, 250));  // 100 right, 50 up
  h.step();
  EXPECT_FLOAT_EQ(kit().axis("Mouse X"), 100 * zone->sensitivity);
  EXPECT_FLOAT_EQ(kit().axis("Mouse Y"), 50 * zone->sensitivity);

  input().touchMove(3, at(700, 250));  // leaves the zone: still its finger
  h.step();
  EXPECT_FLOAT_EQ(kit().axis("Mouse X"), 500 * zone->sensitivity);

  h.step();
  EXPECT_FLOAT_EQ(kit().axis("Mouse X"), 0);  // resting finger

  input().touchUp(3);
  h.step();
  h.step();
  EXPECT_EQ(zone->finger(), -1);
}

TEST_F(TouchKit, FingerThatBeganOutsideTheZoneDoesNotDragIt) {
  input().touchDown(1, at(800, 100));
  h.step();
  input().touchMove(1, at(100, 100));  // moves into the zone
  h.step();
  input().touchMove(1, at(50, 100));
  h.step();
  EXPECT_EQ(zone->finger(), -1);
  EXPECT_FLOAT_EQ(kit().axis("Mouse X"), 0);
}

TEST_F(TouchKit, StickGivesTheKnobOffsetAsAxesAndRecentres) {
  input().touchDown(2, at(1080, 360));
  h.step();
  EXPECT_FLOAT_EQ(kit().axis("Horizontal"), 0);  // centre: inside the dead zone
  input().touchMove(2, at(1080 + 300, 360));       // past the rim: cut to length 1
  h.step();
  EXPECT_FLOAT_EQ(kit().axis("Horizontal"), 1);
  EXPECT_FLOAT_EQ(kit().axis("Vertical"), 0);
  input().touchMove(2, at(1080, 360 - 50));  // half a radius up on the screen
  h.step();
  EXPECT_NEAR(kit().axis("Horizontal"), 0, 1e-6);
  EXPECT_FLOAT_EQ(kit().axis("Vertical"), 0.5f);
  input().touchUp(2);
  h.step();
  EXPECT_FLOAT_EQ(kit().axis("Vertical"), 0);
  EXPECT_EQ(stick->value(), vec2(0.0f));
}

TEST_F(TouchKit, ButtonEdgesShowInOneFrameEach) {
  input().touchDown(4, at(1200, 650));
  h.step();
  EXPECT_TRUE(kit().buttonPressed("Fire1"));
  EXPECT_TRUE(kit().buttonHeld("Fire1"));
  h.step();
  EXPECT_FALSE(kit().buttonPressed("Fire1"));
  EXPECT_TRUE(kit().buttonHeld("Fire1"));
  input().touchUp(4);
  h.step();
  EXPECT_FALSE(kit().buttonHeld("Fire1"));
  EXPECT_TRUE(kit().buttonReleased("Fire1"));
  h.step();
  EXPECT_FALSE(kit().buttonReleased("Fire1"));
}

TEST_F(TouchKit, DisabledControlFeedsNothing) {
  button->setEnabled(false);
  input().touchDown(4, at(1200, 650));
  h.step();
  EXPECT_FALSE(kit().buttonHeld("Fire1"));
}

TEST_F(TouchKit, DesktopStandInsCountUnlessSwitchedOff) {
  input().keyDown(engine::Key::LeftCtrl);
  input().mouseMove({100, 100});
  h.step();
  input().mouseMove({140, 100});
  h.step();
  EXPECT_TRUE(kit().buttonHeld("Fire1"));
  EXPECT_FLOAT_EQ(kit().axis("Mouse X"), 0);  // the mouse alone turns nothing
  kit().desktopStandIns = false;
  h.step();
  EXPECT_FALSE(kit().buttonHeld("Fire1"));
  EXPECT_TRUE(kit().buttonReleased("Fire1"));
}

TEST_F(TouchKit, EngineVirtualButtonsCount) {
  input().pressVirtualButton("Jump");
  h.step();
  EXPECT_TRUE(kit().buttonPressed("Jump"));
}

TEST(TouchKitUi, FingerThatGoesDownOnTheUiIsLeftToIt) {
  testkit::Harness h;
  kits::TouchZone* zone = nullptr;
  h.addScene("s", [&](engine::Scene&) {
    engine::GameObject* canvas = engine::GameObject::create("Canvas");
    canvas->addComponent<engine::Canvas>();
    engine::GameObject* picture = engine::GameObject::create("Picture", &canvas->transform());
    picture->addComponent<engine::UiRect>()->place({0, 0}, {200, 200});  // bottom-left 0..200 on both axes
    picture->addComponent<engine::Image>();
    zone = engine::GameObject::create("Zone")->addComponent<kits::TouchZone>();
  });
  h.load("s");
  h.step();
  h.touchDown(50, 50);  // on the picture
  h.step();
  h.touchMove(90, 50);
  h.step();
  EXPECT_EQ(zone->finger(), -1);
  EXPECT_FLOAT_EQ(kits::TouchControls::current().axis("Mouse X"), 0);
  h.touchUp();
  h.step(2);
  h.touchDown(600, 400);  // on the open view
  h.step();
  h.touchMove(640, 400);
  h.step();
  EXPECT_FLOAT_EQ(kits::TouchControls::current().axis("Mouse X"), 40 * zone->sensitivity);
}
