/*
 * Picks what a shot hits by distance on the screen, with no ray or collider involved. Each frame
 * onLateUpdate passes lifted fingers to fireAt, which spends a bullet, finds the nearest unbroken
 * target within pickRadius and lets a bystander drawn nearer take the shot instead. Clip links the
 * parts: fireAt lowers it, onOverlay shows it and onUpdate fails the level at zero while enemies
 * remain.
 */
#include "game/scenes/PlaceholderGun.h"

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/render/Camera.h"
#include "engine/ui/Overlay.h"
#include "engine/ui/UiSystem.h"
#include "game/gameplay/GameManager_LS6.h"
#include "game/gameplay/ObjectiveHandler.h"
#include "game/scenes/PlaceholderBystander.h"
#include "game/scenes/PlaceholderTarget.h"

// Clearing this also stops touches from firing, since onLateUpdate checks it too.
bool PlaceholderGun::drawGui = true;

namespace {

/// Screen distance from the pixel to the object's drawn centre; negative when behind the camera.
float screenDistance(const engine::Camera& cam, engine::GameObject& go, engine::vec2 pixel, engine::vec3 lift) {
  const engine::vec3 p = cam.worldToScreenPoint(go.transform().position() + lift);
  if (p.z <= 0) return -1;
  return glm::length(engine::vec2(p.x, p.y) - pixel);
}

}  // namespace

bool PlaceholderGun::fireAt(engine::vec2 pixel) {
  if (Clip <= 0) return false;
  // The bullet is spent before anything is looked up, so a miss, or a scene with no main camera,
  // still costs one and returns true.
  Clip -= 1;
  engine::log("PlaceholderGun: shot, " + std::to_string(Clip) + " left");
  engine::Camera* cam = engine::Camera::main();
  if (!cam) return true;
  PlaceholderTarget* best = nullptr;
  // Starting at pickRadius makes it the farthest accepted distance; each closer target then
  // narrows the limit.
  float bestDistance = pickRadius;
  for (PlaceholderTarget* t : engine::findObjectsOfType<PlaceholderTarget>()) {
    if (t->broken) continue;
    const float d = screenDistance(*cam, t->gameObject(), pixel, engine::vec3(0, 0.15f, 0));
    if (d >= 0 && d <= bestDistance) {
      best = t;
      bestDistance = d;
    }
  }
  for (PlaceholderBystander* b : engine::findObjectsOfType<PlaceholderBystander>()) {
    const float d = screenDistance(*cam, b->gameObject(), pixel, engine::vec3(0, 0.9f, 0));
    // Strictly nearer is required, so a target at the same distance keeps the shot.
    if (d >= 0 && d < bestDistance) {
      b->Hit();
      return true;
    }
  }
  // The target gets a fraction of pickRadius, from 0 to 1, in place of pixels: 20 of 40 pixels
  // becomes 0.5, which an archery face scores as 8.
  if (best) best->Hit(bestDistance / pickRadius);
  return true;
}

void PlaceholderGun::onUpdate() {
  // Out of bullets with targets left fails the level (reported every frame while it holds).
  ObjectiveHandler* objectives = ObjectiveHandler::instance;
  if (objectives && objectives->Enemies != 0 && Clip == 0 && GameManager_LS6::instance)
    GameManager_LS6::instance->OnFail();
}

void PlaceholderGun::onLateUpdate() {
  if (engine::Time::timeScale() <= 0 || !drawGui) return;
  for (const engine::Touch& t : engine::Input::touches()) {
    if (t.phase != engine::TouchPhase::Ended) continue;
    if (engine::UiSystem::current().touchOverUi(t.fingerId)) continue;
    fireAt(t.position);
  }
}

void PlaceholderGun::onOverlay() {
  if (!drawGui || engine::Time::timeScale() <= 0) return;
  const float w = static_cast<float>(engine::Screen::width());
  const float h = static_cast<float>(engine::Screen::height());
  engine::OverlayStyle style = engine::Overlay::skin().label;
  style.alignment = engine::TextAnchor::MiddleCenter;
  style.fontSize = 36;
  style.textColor = engine::Color{1, 0.2f, 0.2f, 1};
  engine::Overlay::label(engine::Rect{w * 0.5f - 20, h * 0.5f - 20, 40, 40}, "+", style);
  style.fontSize = 24;
  style.alignment = engine::TextAnchor::MiddleRight;
  style.textColor = engine::Color::white();
  // The box is 240 wide and starts at w - 260, which leaves a margin of 20 at the right.
  engine::Overlay::label(engine::Rect{w - 260, h - 60, 240, 40}, "Bullets " + std::to_string(Clip), style);
}

void PlaceholderGun::describe(nlohmann::json& out) const {
  out["Clip"] = Clip;
  out["drawGui"] = drawGui;
}
