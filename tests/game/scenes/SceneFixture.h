#pragma once
// The game's scenes registered in a headless engine, in a temporary data directory, with
// the run's class-wide values reset; helpers to enter a level as the level press would.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "engine/platform/Paths.h"
#include "engine/platform/Settings.h"
#include "engine/input/Screen.h"
#include "engine/render/Camera.h"
#include "engine/ui/Text.h"
#include "game/gameplay/GameDialogs_LS6.h"
#include "game/gameplay/GameManager_LS6.h"
#include "game/gameplay/GlobalScripts.h"
#include "game/gameplay/LevelManger.h"
#include "game/menus/ModeWiseLvlSelection.h"
#include "game/menus/StartImagecontroller.h"
#include "game/gameplay/ObjectiveHandler.h"
#include "game/gameplay/ShootingHooks.h"
#include "game/gameplay/TimeController.h"
#include "game/scenes/GameScenes.h"
#include "game/scenes/LevelData.h"
#include "game/scenes/LevelEntrance.h"
#include "game/shooting/AS_Bullet.h"
#include "game/shooting/FPSController.h"
#include "game/shooting/Gun.h"
#include "game/shooting/SniperTriggerOnTouch.h"
#include "kits/touch/TouchZone.h"
#include "tests/game/GameRunFixture.h"
#include "tests/testkit/Harness.h"

namespace scenetest {

namespace fs = std::filesystem;

struct SceneTest : gametest::GameRunTest {
  SceneTest() : GameRunTest("scenes", gametest::Assets::Source) {}

  const LevelData& data() const { return LevelData::shared(); }

  /// Enters global level `level` as its level press does and steps until it waits behind Play.
  /// A number no mode holds is stored as a level button carrying it would store it.
  void enterLevel(int level) {
    if (!enterLevelAsPressed(level)) {
      engine::Settings::setInt("CurrentLevel", level);
      GlobalScripts::CurrLevelIndex = level - 1;
      h->load("GamePlay_LS6");
    }
    h->step(2);
  }

  LevelManger& levels() const { return *LevelManger::Inatance; }
  Gun& gun() const { return *Gun::instance.get(); }
  FPSController& look() const { return *engine::findObjectOfType<FPSController>(); }
  SniperTriggerOnTouch& trigger() const { return *engine::findObjectOfType<SniperTriggerOnTouch>(); }
  bool shown(const char* name) const { return engine::GameObject::find(name) != nullptr; }
  /// The failure dialog's reason line ("" when it is not shown).
  static std::string failureReason() {
    const engine::GameObject* line = engine::GameObject::find("FailReason");
    const engine::Text* t = line ? line->getComponent<engine::Text>() : nullptr;
    return t ? t->text : std::string();
  }
  /// A bullet is still flying (or has not yet been removed).
  static bool bulletInFlight() {
    for (const AS_Bullet* b : engine::findObjectsOfType<AS_Bullet>())
      if (!b->destroyed) return true;
    return false;
  }

  // [SECTION] Aiming by input alone, as a player does: drag the view, hold, lift.

  /// The look angles (yaw, pitch in degrees, as the look controller counts them) that put
  /// the view's centre on a world point.
  engine::vec2 anglesTowards(engine::vec3 point) const {
    FPSController& l = look();
    engine::Transform& pivot = l.FPSmain ? l.FPSmain->transform() : l.transform();
    const engine::quat parent = pivot.parent() ? pivot.parent()->rotation() : engine::quat(1, 0, 0, 0);
    const engine::vec3 from = l.FPSCamera->transform().position();
    const engine::vec3 d = glm::inverse(parent * l.originalRotation) * glm::normalize(point - from);
    float yaw = glm::degrees(std::atan2(d.x, d.z));
    while (yaw - l.rotationX > 180) yaw -= 360;
    while (yaw - l.rotationX < -180) yaw += 360;
    const float pitch = glm::degrees(std::atan2(d.y, std::hypot(d.x, d.z)));
    return {yaw, pitch};
  }
  /// Degrees between the view's centre line and the direction to a world point.
  float aimError(engine::vec3 point) const {
    const engine::Transform& cam = look().FPSCamera->transform();
    const float c = glm::dot(cam.forward(), glm::normalize(point - cam.position()));
    return glm::degrees(std::acos(std::clamp(c, -1.0f, 1.0f)));
  }
  /// The finger drag (pixels) that turns the look by `degrees` (yaw, pitch) at today's sensitivity.
  engine::vec2 dragFor(engine::vec2 degrees) const {
    const FPSController& l = look();
    const kits::TouchZone* zone = engine::findObjectOfType<kits::TouchZone>();
    const float perPixel = zone ? zone->sensitivity : 0.005f;
    return {degrees.x / (l.sensitivityX * l.sensitivityXMult * perPixel),
            degrees.y / (l.sensitivityY * l.sensitivityYMult * perPixel)};
  }

  /// Degrees by which the view will miss `aim` (moving at `velocity`) in the coming frame, if
  /// the finger is lifted now: the look eases a third of the way to what it was told.
  float predictedError(engine::vec3 aim, engine::vec3 velocity) const {
    const FPSController& l = look();
    const engine::vec2 commanded = lookCommand();
    const float delay = l.delayMouse > 0 ? l.delayMouse : 1;
    const float yaw = l.rotationX + (commanded.x - l.rotationX) / delay;
    const float pitch = l.rotationY + (commanded.y - l.rotationY) / delay + l.stunY * (19.0f / 20);
    const engine::vec2 want = anglesTowards(aim + velocity * static_cast<float>(h->frameStep()));
    return std::hypot((want.x - yaw) * std::cos(glm::radians(pitch)), want.y - pitch);
  }

  /// The look angles the controller is heading for (it has taken every drag read so far).
  engine::vec2 lookCommand() const {
    const FPSController& l = look();
    return {l.rotationXtemp, l.rotationYtemp};
  }

  /// Where a point moving like `target` will be when a bullet fired now gets there.
  engine::vec3 leadPoint(engine::GameObject& target, engine::vec3 lift, engine::vec3 velocity) const {
    const engine::vec3 p = target.transform().position() + lift;
    const float flight = glm::distance(p, look().FPSCamera->transform().position()) / 790.0f;
        // The bullet starts a frame after the lift and meets colliders placed at the last physics step.
    return p + velocity * (flight + 1.5f / 60.0f);
  }

  /// Short drags (too short to raise the scope) that turn the view roughly towards a point.
  void turnTowards(engine::vec3 point) {
    const float cx = engine::Screen::width() * 0.5f, cy = engine::Screen::height() * 0.5f;
    for (int stroke = 0; stroke < 8 && aimError(point) > 12; ++stroke) {
      const engine::vec2 want = anglesTowards(point);
      const engine::vec2 commanded = lookCommand();
      engine::vec2 px = dragFor({want.x - commanded.x, want.y - commanded.y});
      px = glm::clamp(px, engine::vec2(-cx + 20, -cy + 20), engine::vec2(cx - 20, cy - 20));
      h->touchDown(cx - px.x * 0.5f, cy - px.y * 0.5f);
      h->step();
      h->touchMove(cx + px.x * 0.5f, cy + px.y * 0.5f);
      h->step();
      h->touchUp();
      h->stepSeconds(0.25);  // the look eases in
    }
  }

  /// One shot by input alone at a point `lift` above the target's origin: turn towards it,
  /// hold a finger down (breath held with Shift) until the scope is up and the gun ready,
  /// drag the crosshair onto it, leading a moving target, lift, and wait for the bullet.
  /// `tolerance` is the largest aim error in degrees at which the finger is lifted.
  /// Returns whether a shot was fired.
  bool shootAt(engine::GameObject& target, engine::vec3 lift, float tolerance) {
    const float cx = engine::Screen::width() * 0.5f, cy = engine::Screen::height() * 0.5f;
    engine::vec3 last = target.transform().position();
    auto velocity = [&] {
      const engine::vec3 now = target.transform().position();
      velocity_ = (now - last) / static_cast<float>(h->frameStep());
      last = now;
      return velocity_;
    };
    turnTowards(target.transform().position() + lift);
    last = target.transform().position();  // the turn took frames: measure from here
    velocity();
    h->key(engine::Key::LeftShift, true);
    engine::vec2 finger{cx, cy};
    h->touchDown(finger.x, finger.y);
    h->step();
    bool fired = false;
    for (int frame = 0; frame < 60 * 8 && !GameDialogs_LS6::instance->diaCalled; ++frame) {
      const engine::vec3 aim = leadPoint(target, lift, velocity());
      const Gun& g = gun();
      const bool ready = Gun::Zooming && g.gunState == 0 && g.AmmoIn == 1 &&
                         engine::Time::time() > g.timefire + g.FireRate + 0.05;
      const FPSController& l = look();
      // Where the look is heading, with every drag so far taken in.
      const engine::vec2 commanded = lookCommand();
      if (ready && predictedError(aim, velocity_) < tolerance) {
        h->touchUp();
        h->step();
        fired = true;
        break;
      }
      // The drag of this frame turns the look in the coming frame, a third of the way to what
      // it was told: aim it where the target will be then.
      const float delay = l.delayMouse > 0 ? l.delayMouse : 1;
      const engine::vec2 now{l.rotationX, l.rotationY};
      engine::vec2 want = anglesTowards(aim + velocity_ * static_cast<float>(h->frameStep()));
      want.y -= l.stunY * (19.0f / 20);
      const engine::vec2 px = dragFor(delay * (want - now) + now - commanded);
      finger = glm::clamp(finger + px, engine::vec2(2), engine::vec2(cx * 2 - 2, cy * 2 - 2));
      h->touchMove(finger.x, finger.y);
      h->step();
    }
    if (!fired) {
      h->touchUp();
      h->step();
    }
    h->key(engine::Key::LeftShift, false);
    h->stepUntil([] { return !bulletInFlight(); }, 1);
    return fired;
  }

  /// Aim tolerance for a target `radius` wide at its distance: a third of its angular half-width.
  float toleranceFor(engine::GameObject& target, float radius) const {
    const float d = glm::distance(target.transform().position(), look().FPSCamera->transform().position());
    return glm::degrees(std::atan2(radius, d)) / 3;
  }

  engine::vec3 velocity_{0.0f};
};

}  // namespace scenetest
