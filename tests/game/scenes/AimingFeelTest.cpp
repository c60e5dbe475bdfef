// How aiming feels in the gameplay scene: the HUD, the scope mask and the dialogs laid out
// without overlaps from 4:3 to 21:9; the desktop controls reaching the same operations as
// the touch path; the bullet camera following only shots that will hit, giving the view
// back, and costing the countdown only its slow-motion part.

#include <functional>

#include "engine/input/InputSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Overlay.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiRect.h"
#include "game/ads/AdIDs.h"
#include "game/ads/FullScreen_IntersController.h"
#include "game/shooting/BreakableObject.h"
#include "game/scenes/GamePlayFeel.h"
#include "game/shooting/DesktopAim.h"
#include "kits/actioncam/BulletCamera.h"
#include "tests/game/scenes/SceneFixture.h"

namespace scenetest {
namespace {

using engine::GameObject;
using engine::Rect;
using engine::Settings;

struct Aspect {
  const char* name;
  int w, h;
};
const Aspect kAspects[] = {{"4:3", 960, 720}, {"5:4", 1280, 1024}, {"16:9", 1280, 720}, {"21:9", 1680, 720},
                           {"21:9 large", 2560, 1080}};

bool overlap(const Rect& a, const Rect& b) {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}
bool inside(const Rect& inner, const Rect& outer) {
  const float e = 0.5f;
  return inner.x >= outer.x - e && inner.y >= outer.y - e && inner.x + inner.width <= outer.x + outer.width + e &&
         inner.y + inner.height <= outer.y + outer.height + e;
}
std::string text(const Rect& r) {
  return "(" + std::to_string(int(r.x)) + "," + std::to_string(int(r.y)) + " " + std::to_string(int(r.width)) + "x" +
         std::to_string(int(r.height)) + ")";
}

/// The rectangle on screen of an element found by its path under an object (shown or not).
std::optional<Rect> rectOf(GameObject* root, const std::string& path) {
  engine::Transform* t = root ? root->transform().find(path) : nullptr;
  const engine::UiRect* r = t ? t->gameObject().getComponent<engine::UiRect>() : nullptr;
  if (!r) return std::nullopt;
  return r->screenRect();
}

/// Every pair of the named rectangles apart, each on the screen.
void expectApart(const std::vector<std::pair<std::string, Rect>>& items, const Rect& screen) {
  for (std::size_t i = 0; i < items.size(); ++i) {
    EXPECT_TRUE(inside(items[i].second, screen)) << items[i].first << " " << text(items[i].second);
    for (std::size_t j = i + 1; j < items.size(); ++j)
      EXPECT_FALSE(overlap(items[i].second, items[j].second))
          << items[i].first << " " << text(items[i].second) << " overlaps " << items[j].first << " "
          << text(items[j].second);
  }
}

struct AimingFeelTest : SceneTest {
  engine::InputSystem& in() const { return engine::InputSystem::current(); }
  kits::BulletCamera* camera() const { return engine::findObjectOfType<kits::BulletCamera>(); }
  engine::Slider* zoomBar() const {
    GameObject* bar = GameObject::find("ScopeSlider");
    return bar ? bar->getComponent<engine::Slider>() : nullptr;
  }
  int bullets() const { return static_cast<int>(engine::findObjectsOfType<AS_Bullet>().size()); }
  void mouse(engine::MouseButton b, bool down) {
    down ? in().mouseButtonDown(b) : in().mouseButtonUp(b);
    h->step();
  }
  void startLevel(int level) {
    enterLevel(level);
    ASSERT_TRUE(h->press("PlayButton"));
    ASSERT_TRUE(h->stepUntil([] { return ObjectiveHandler::instance->Started; }, 10));
  }
  /// The level's kill target `k` (a broken bottle is removed a moment later: a handle).
  engine::Ref<GameObject> target(std::size_t k) const {
    return ObjectiveHandler::instance->AllObjectives[GlobalScripts::CurrLevelIndex].All[0].AsociatedObjects[k].AObject;
  }
  /// Lays the view on a point at once, breath held so the scope stays still.
  void layOn(engine::vec3 point) {
    h->key(engine::Key::LeftShift, true);
    FPSController& l = look();
    const engine::vec2 a = anglesTowards(point);
    l.rotationX = l.rotationXtemp = a.x;
    l.rotationY = l.rotationYtemp = a.y;
    h->stepSeconds(0.8);
  }
  /// Fires with the desktop controls: the right button raises the scope, the left fires once the gun is ready.
  void fireWithMouse(engine::vec3 at) {
    mouse(engine::MouseButton::Right, true);
    ASSERT_TRUE(h->stepUntil([this] { return Gun::Zooming && gun().gunState == 0 && gun().AmmoIn == 1; }, 3));
    layOn(at);
    mouse(engine::MouseButton::Left, true);
    mouse(engine::MouseButton::Left, false);
  }
};

// [SECTION] Layout

TEST_F(AimingFeelTest, HudKeepsApartAndOnScreenAtEveryAspect) {
  startLevel(1);
  GameObject* canvas = GameObject::find("Canvas");
  ASSERT_NE(canvas, nullptr);
  EXPECT_TRUE(canvas->getComponent<engine::Canvas>()->aboveOverlay);  // readable over the scope's mask
  const std::vector<std::string> paths = {
      "PauseBtn",           "RccCanvas/TargetPanel",     "RccCanvas/ObjectivePanel",          "RccCanvas/TimePanel",
      "RccCanvas/CoinPanel", "RccCanvas/ArcheryCounter", "RccCanvas/HintPanel",               "AttemptImage",
      "SniperControls/BulletsPanel", "SniperControls/ScopeSlider", "SniperControls/ScopeSlider/Label",
      "SniperControls/ScopeSlider/Magnification"};
  for (const Aspect& a : kAspects) {
    SCOPED_TRACE(a.name);
    engine::Screen::setSize(a.w, a.h);
    std::vector<std::pair<std::string, Rect>> items;
    for (const std::string& p : paths) {
      const auto r = rectOf(canvas, p);
      ASSERT_TRUE(r) << p;
      items.emplace_back(p, *r);
    }
    // The scope's mask and the labels over it are the overlay's.
    expectApart(items, Rect{0, 0, static_cast<float>(a.w), static_cast<float>(a.h)});
  }
}

TEST_F(AimingFeelTest, ScopeMaskCoversTheWholeScreenAtEveryAspect) {
  startLevel(1);
  for (const Aspect& a : kAspects) {
    SCOPED_TRACE(a.name);
    engine::Screen::setSize(a.w, a.h);
    Gun::Zooming = true;
    h->step();
    const float w = static_cast<float>(a.w), hh = static_cast<float>(a.h);
    for (float x : {0.5f, w * 0.1f, w / 2 - hh / 2 - 1, w / 2, w / 2 + hh / 2 + 1, w - 0.5f})
      for (float y : {0.5f, hh / 2, hh - 0.5f}) {
        bool covered = false;
        for (const engine::OverlayCommand& c : engine::Overlay::commands())
          covered = covered || (c.kind == engine::OverlayCommand::Kind::Texture && c.rect.contains({x, y}));
        EXPECT_TRUE(covered) << x << "," << y;
      }
  }
}

TEST_F(AimingFeelTest, DialogLinesAndButtonsKeepApartInsideTheirBoxes) {
  startLevel(1);
  GameObject* canvas = GameObject::find("Canvas");
  struct Panel {
    const char* name;
    std::vector<std::string> parts;
  };
  const Panel panels[] = {
      {"SuccessPanel", {"Title", "Reward", "NextBtn", "RestartBtn", "MainMenuBtn"}},
      {"FailedPanel", {"Title", "FailReason", "RestartBtn", "MainMenuBtn"}},
      {"PausedPanel",
       {"Title", "SensitivityLabel", "SensitivityValue", "SensitivitySlider", "BulletCameraBtn", "ResumeBtn",
        "RestartBtn", "MainMenuBtn"}},
      {"CommercialPanel", {"Title", "CloseBtn"}}};
  for (const Aspect& a : kAspects) {
    engine::Screen::setSize(a.w, a.h);
    for (const Panel& p : panels) {
      SCOPED_TRACE(std::string(a.name) + " " + p.name);
      const auto box = rectOf(canvas, std::string(p.name) + "/Box");
      ASSERT_TRUE(box);
      EXPECT_TRUE(inside(*box, Rect{0, 0, static_cast<float>(a.w), static_cast<float>(a.h)})) << text(*box);
      std::vector<std::pair<std::string, Rect>> items;
      for (const std::string& part : p.parts) {
        const auto r = rectOf(canvas, std::string(p.name) + "/Box/" + part);
        ASSERT_TRUE(r) << part;
        items.emplace_back(part, *r);
      }
      expectApart(items, *box);
      // The promotion icon of a result or pause dialog stands beside its box, on the screen.
      if (const auto icon = rectOf(canvas, std::string(p.name) + "/Box/AdIcon")) {
        const Rect framed{icon->x - 6, icon->y - 6, icon->width + 12, icon->height + 12};
        EXPECT_FALSE(overlap(framed, *box)) << "AdIcon " << text(framed) << " box " << text(*box);
        EXPECT_TRUE(inside(framed, Rect{0, 0, static_cast<float>(a.w), static_cast<float>(a.h)})) << text(framed);
      }
    }
    // The time-up line stays readable above the failure dialog that follows it.
    const auto timeUp = rectOf(canvas, "TimeUpPanel/TimeUpText");
    const auto failed = rectOf(canvas, "FailedPanel/Box");
    ASSERT_TRUE(timeUp && failed);
    EXPECT_FALSE(overlap(*timeUp, *failed)) << a.name << " " << text(*timeUp) << " " << text(*failed);
  }
}

TEST_F(AimingFeelTest, PlayPanelHelpFitsTheLevelsControlsAtEveryAspect) {
  // The rifle's help beside the rifle's controls; in a flight the aircraft's help, clear of
  // the flight's buttons and weapon row (the rifle's hint and help ran under them).
  struct Case {
    int level;
    std::vector<std::string> others;
    const char* says;
    const char* never;
  };
  const Case cases[] = {
      {1, {"PlayPanel/PlayButton", "PlayPanel/PlayHint", "SniperControls/BulletsPanel"}, "release to fire", "FIRE"},
      {41,
       {"PlayPanel/PlayButton", "FlightControls/WeaponBtn", "FlightControls/ViewBtn", "FlightHUD/WeaponIconGUN",
        "FlightHUD/KillsPanel"},
       "hold FIRE",
       "scope"}};
  for (const Case& c : cases) {
    SCOPED_TRACE("level " + std::to_string(c.level));
    enterLevel(c.level);
    GameObject* canvas = GameObject::find("Canvas");
    ASSERT_NE(canvas, nullptr);
    const GameObject* help = GameObject::find("ControlsHelpText");
    ASSERT_NE(help, nullptr);
    const std::string said = help->getComponent<engine::Text>()->text;
    EXPECT_NE(said.find(c.says), std::string::npos) << said;
    EXPECT_EQ(said.find(c.never), std::string::npos) << said;
    // The one-line hint of a flight is in the help itself.
    EXPECT_EQ(shown("PlayHint"), c.level == 1);
    for (const Aspect& a : kAspects) {
      SCOPED_TRACE(a.name);
      engine::Screen::setSize(a.w, a.h);
      const auto helpRect = rectOf(canvas, "PlayPanel/ControlsHelp");
      ASSERT_TRUE(helpRect);
      EXPECT_TRUE(inside(*helpRect, Rect{0, 0, static_cast<float>(a.w), static_cast<float>(a.h)})) << text(*helpRect);
      for (const std::string& p : c.others) {
        const auto r = rectOf(canvas, p);
        ASSERT_TRUE(r) << p;
        EXPECT_FALSE(overlap(*helpRect, *r)) << text(*helpRect) << " overlaps " << p << " " << text(*r);
      }
    }
  }
}

// [SECTION] Desktop controls

TEST_F(AimingFeelTest, DesktopControlsDriveTheSameOperationsAsTouch) {
  using engine::MouseButton;
  struct Case {
    const char* input;
    std::function<void(AimingFeelTest&)> act;
    std::function<void(AimingFeelTest&)> check;
  };
  const Case cases[] = {
      {"right button down: the scope is up at once, the cursor locked",
       [](AimingFeelTest& t) { t.mouse(MouseButton::Right, true); },
       [](AimingFeelTest& t) {
         EXPECT_TRUE(Gun::Zooming);
         EXPECT_TRUE(t.trigger().scopeIsActive);
         EXPECT_TRUE(engine::Screen::cursorLocked());
         EXPECT_EQ(t.zoomBar()->value(), 1.0f);
       }},
      {"right button up: the scope is down, the cursor free",
       [](AimingFeelTest& t) {
         t.mouse(MouseButton::Right, true);
         t.mouse(MouseButton::Right, false);
       },
       [](AimingFeelTest& t) {
         EXPECT_FALSE(Gun::Zooming);
         EXPECT_FALSE(t.trigger().scopeIsActive);
         EXPECT_FALSE(engine::Screen::cursorLocked());
         EXPECT_EQ(t.zoomBar()->value(), 0.0f);
       }},
      {"left button with the scope up: one shot",
       [](AimingFeelTest& t) {
         t.mouse(MouseButton::Right, true);
         t.h->stepSeconds(0.3);
         t.mouse(MouseButton::Left, true);
       },
       [](AimingFeelTest& t) {
         EXPECT_EQ(t.bullets(), 1);
         EXPECT_EQ(t.gun().AmmoIn, 0);
       }},
      {"left button alone: a tap, as a finger's, fires nothing",
       [](AimingFeelTest& t) {
         t.mouse(MouseButton::Left, true);
         t.mouse(MouseButton::Left, false);
       },
       [](AimingFeelTest& t) {
         EXPECT_EQ(t.bullets(), 0);
         EXPECT_FALSE(Gun::Zooming);
       }},
      {"wheel up with the scope up: one zoom level more, and the bar shows it",
       [](AimingFeelTest& t) {
         t.mouse(MouseButton::Right, true);
         t.in().mouseWheel(1);
         t.h->step(2);
       },
       [](AimingFeelTest& t) {
         EXPECT_EQ(t.gun().IndexZoom, 2);
         EXPECT_EQ(t.zoomBar()->value(), 2.0f);
         const GameObject* m = GameObject::find("Magnification");
         ASSERT_NE(m, nullptr);
         EXPECT_EQ(m->getComponent<engine::Text>()->text, "8.5x");
       }},
      {"Shift: the breath is held",
       [](AimingFeelTest& t) {
         t.h->key(engine::Key::LeftShift, true);
         t.h->step();
       },
       [](AimingFeelTest& t) { EXPECT_EQ(t.look().breathHolderValtarget, 0.0f); }},
      {"Escape: paused; Escape again: playing",
       [](AimingFeelTest& t) {
         t.h->key(engine::Key::Escape, true);
         t.h->step();
         t.h->key(engine::Key::Escape, false);
         t.h->step();
         EXPECT_TRUE(t.shown("PausedPanel"));
         EXPECT_EQ(engine::Time::timeScale(), 0.0f);
         t.h->key(engine::Key::Escape, true);
         t.h->step();
       },
       [](AimingFeelTest& t) {
         EXPECT_FALSE(t.shown("PausedPanel"));
         EXPECT_EQ(engine::Time::timeScale(), 1.0f);
       }},
  };
  // Behind Play, Escape does nothing: a resume there would start the level unseen.
  Settings::deleteAll();
  enterLevel(1);
  h->key(engine::Key::Escape, true);
  h->step();
  EXPECT_FALSE(shown("PausedPanel"));
  EXPECT_TRUE(shown("PlayPanel"));
  h->key(engine::Key::Escape, false);
  h->step();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.input);
    Settings::deleteAll();
    startLevel(1);
    c.act(*this);
    c.check(*this);
    h->key(engine::Key::LeftShift, false);
    in().releaseAll();
    h->step();
  }
}

TEST_F(AimingFeelTest, EscapeClosesTheFullScreenPromotionWithoutPausing) {
  AdIDs::checkAdIcon = AdIDs::is_ParsingDone = true;  // the promotion stays until it is closed
  startLevel(1);
  engine::Scenes().loadAdditive(FullScreen_IntersController::kSceneName);
  h->step(2);
  ASSERT_NE(engine::Scenes().findLoaded(FullScreen_IntersController::kSceneName), nullptr);
  h->key(engine::Key::Escape, true);
  h->step();
  h->key(engine::Key::Escape, false);
  h->step(2);
  EXPECT_EQ(engine::Scenes().findLoaded(FullScreen_IntersController::kSceneName), nullptr);
  EXPECT_FALSE(shown("PausedPanel"));
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);
  AdIDs::reset();
}

TEST_F(AimingFeelTest, MouseLookWhileAimingFollowsTheSensitivitySetting) {
  startLevel(1);
  in().mouseMove({640, 360});  // the pointer's first place is a place, not a motion
  h->key(engine::Key::LeftShift, true);  // breath held: no scope noise in the angles
  mouse(engine::MouseButton::Right, true);
  h->stepSeconds(1);  // the zoom has settled: the look's multipliers stay as they are
  auto turnBy = [this](float pixels) {
    const float before = look().rotationXtemp;
    in().mouseMoveBy({pixels, 0});
    h->step(3);  // the look takes the motion a frame after the input controller reads it
    return look().rotationXtemp - before;
  };
  const float at100 = turnBy(100);
  EXPECT_GT(at100, 0.0f);
  DesktopAim::setSensitivityPercent(200);
  h->step();
  EXPECT_NEAR(turnBy(100) / at100, 2.0f, 0.15f);
  mouse(engine::MouseButton::Right, false);
  // Without the right button, mouse motion alone turns nothing (the finger drag does).
  EXPECT_NEAR(turnBy(100), 0.0f, 0.05f);
}

// [SECTION] Hold feedback

TEST_F(AimingFeelTest, AHoldRaisesTheRifleAndNarrowsTheViewAndAnEarlyLiftSaysHowToAim) {
  startLevel(1);
  const GameObject* weaponView = GameObject::find("WeaponCamera");
  ASSERT_NE(weaponView, nullptr);
  const engine::vec3 rest = weaponView->transform().localPosition();
  const float fov = look().FPSCamera->fieldOfView;
  h->touchDown(640, 360);
  h->stepSeconds(0.6);
  EXPECT_GT(glm::distance(weaponView->transform().localPosition(), rest), 0.02f);
  EXPECT_LT(look().FPSCamera->fieldOfView, fov - 1);
  EXPECT_FALSE(Gun::Zooming);
  h->touchUp();
  h->step();
  EXPECT_EQ(bullets(), 0);  // a lift before the hold time fires nothing
  ASSERT_TRUE(h->stepUntil([this] { return shown("HintPanel"); }, 1));
  EXPECT_EQ(ObjectiveHandler::instance->lastcheckpointtext->text, "Hold to aim, release to fire");
  h->stepSeconds(1);
  EXPECT_LT(glm::distance(weaponView->transform().localPosition(), rest), 0.001f);
  EXPECT_NEAR(look().FPSCamera->fieldOfView, fov, 0.5f);
}

// [SECTION] Bullet camera

struct BulletCameraTest : AimingFeelTest {
  BulletCameraTest() { Settings::setInt(AimingSettings::kBulletCameraKey, 1); }
  static engine::vec3 aimPoint(const engine::Ref<GameObject>& t) {
    return t.get()->transform().position() + engine::vec3(0, 0.15f, 0);
  }
  static bool broken(const engine::Ref<GameObject>& t) {
    const GameObject* go = t.get();
    const BreakableObject* bottle = go ? go->getComponent<BreakableObject>() : nullptr;
    return !go || (bottle && bottle->broken);
  }
};

TEST_F(BulletCameraTest, IsOffHeadlessUnlessChosen) {
  Settings::deleteAll();
  startLevel(1);
  ASSERT_NE(camera(), nullptr);
  EXPECT_FALSE(camera()->on);
  EXPECT_EQ(camera()->takePreset(), nullptr);
}

TEST_F(BulletCameraTest, FollowsAShotThatWillHitThenGivesTheViewBackAndTheCountdownLosesOnlyTheSlowPart) {
  startLevel(1);
  const engine::Ref<GameObject> bottle = target(0);
  fireWithMouse(aimPoint(bottle));
  kits::BulletCamera* cam = camera();
  ASSERT_EQ(cam->phase(), kits::BulletCamera::Phase::Ride);  // the press that fired did not skip it
  EXPECT_EQ(engine::Time::timeScale(), 0.0f);
  EXPECT_FALSE(look().FPSCamera->enabled());
  EXPECT_FALSE(broken(bottle));  // the bullet waits until the camera is there
  const TimeController& timer = *engine::findObjectOfType<TimeController>();
  const float countdown = timer.timeToCompleteLevel;
  h->stepSeconds(cam->minRide * 0.5);
  EXPECT_FALSE(broken(bottle));
  EXPECT_EQ(timer.timeToCompleteLevel, countdown);  // frozen during the ride
  ASSERT_TRUE(h->stepUntil([&] { return cam->phase() == kits::BulletCamera::Phase::Watch; }, cam->maxRide));
  ASSERT_TRUE(h->stepUntil([&] { return broken(bottle); }, 1));
  EXPECT_EQ(engine::Time::timeScale(), cam->slowRate);
  ASSERT_TRUE(h->stepUntil([&] { return !cam->playing(); }, cam->maxWatch));
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);
  EXPECT_TRUE(look().FPSCamera->enabled());
  EXPECT_LE(countdown - timer.timeToCompleteLevel, cam->maxWatch * cam->slowRate);
  EXPECT_EQ(ObjectiveHandler::instance->Enemies, 2);
}

TEST_F(BulletCameraTest, StaysOutOfAMissAndOfTheShotRightAfterItAndGivesWayToAClickOrAPause) {
  startLevel(1);
  // A miss into the sky: nothing to follow.
  fireWithMouse(look().FPSCamera->transform().position() + engine::vec3(0, 60, 100));
  EXPECT_FALSE(camera()->playing());
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);
  in().releaseAll();
  h->stepSeconds(1.5);

  // A hit, skipped with a click: the bullet goes on at full speed at once.
  const engine::Ref<GameObject> bottle = target(0);
  fireWithMouse(aimPoint(bottle));
  ASSERT_TRUE(camera()->playing());
  mouse(engine::MouseButton::Left, true);
  mouse(engine::MouseButton::Left, false);
  EXPECT_FALSE(camera()->playing());
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);
  EXPECT_TRUE(h->stepUntil([&] { return broken(bottle); }, 0.2));
  in().releaseAll();
  h->stepSeconds(1.5);

  // The next hit comes within the cooldown: no camera.
  const engine::Ref<GameObject> second = target(1);
  fireWithMouse(aimPoint(second));
  EXPECT_FALSE(camera()->playing());
  EXPECT_TRUE(h->stepUntil([&] { return broken(second); }, 0.5));
  in().releaseAll();

  // After the cooldown a hit is followed again; a pause ends it and stays a pause.
  h->stepSeconds(camera()->cooldown);
  const engine::Ref<GameObject> third = target(2);
  fireWithMouse(aimPoint(third));
  ASSERT_TRUE(camera()->playing());
  GameManager_LS6::instance->OnTapPause();
  h->step();
  EXPECT_FALSE(camera()->playing());
  EXPECT_EQ(engine::Time::timeScale(), 0.0f);
  EXPECT_TRUE(look().FPSCamera->enabled());
}

}  // namespace
}  // namespace scenetest
