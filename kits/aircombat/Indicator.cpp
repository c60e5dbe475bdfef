/*
 * Draws a marker and a distance for each tagged object, seen through whichever camera the flight
 * view has in use, or the main camera when there is none. Each object is projected to the screen
 * and then takes one of two paths: a frame around it when it is in view, or a mark pushed out to
 * the border.
 */
#include "kits/aircombat/Indicator.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <glm/geometric.hpp>

#include "engine/core/Engine.h"
#include "engine/input/Screen.h"
#include "engine/render/Camera.h"
#include "engine/ui/Overlay.h"
#include "kits/aircombat/FlightView.h"

namespace kits {

void Indicator::onOverlay() {
  if (!Show) return;
  engine::Camera* cam = nullptr;
  if (!view_) view_ = engine::findObjectOfType<FlightView>();
  if (FlightView* view = view_.get()) cam = view->current();
  if (!cam) cam = engine::Camera::main();
  if (!cam) return;
  const float w = static_cast<float>(engine::Screen::width()), h = static_cast<float>(engine::Screen::height());
  engine::OverlayStyle style = engine::Overlay::skin().label;
  style.fontSize = 16;
  style.alignment = engine::TextAnchor::UpperCenter;
  style.textColor = engine::Color{1, 0.45f, 0.35f, 1};
  const engine::Color before = engine::Overlay::color();
  for (engine::GameObject* go : engine::GameObject::findGameObjectsWithTag(TargetTag)) {
    const engine::vec3 p = cam->worldToScreenPoint(go->transform().position());
    const float metres = glm::distance(go->transform().position(), cam->transform().position());
    const std::string label = std::to_string(static_cast<int>(metres)) + " m";
    // Screen pixels from the top left, as the overlay draws.
    engine::vec2 at(p.x, h - p.y);
    const bool inView = p.z > 0 && at.x >= 0 && at.x <= w && at.y >= 0 && at.y <= h;
    if (inView) {
      // The frame shrinks with distance: 40 pixels at 100 m, held at 90 nearer than about 44 m and
      // at 26 beyond about 154 m.
      const float side = std::clamp(4000.0f / std::max(metres, 1.0f), 26.0f, 90.0f);
      engine::Overlay::setColor({1, 0.35f, 0.25f, 0.55f});
      engine::Overlay::box({at.x - side / 2, at.y - side / 2, side, side});
      engine::Overlay::setColor(before);
      engine::Overlay::label({at.x - 60, at.y + side / 2 + 2, 120, 24}, label, style);
      continue;
    }
    // Out of view: a mark on the edge, in the direction of the target.
    engine::vec2 d(p.x - w / 2, (h - p.y) - h / 2);
    // Behind the camera the projection comes out mirrored through the centre, so the direction is
    // turned round.
    if (p.z < 0) d = -d;
    if (glm::length(d) < 1e-3f) d = {0, 1};
    // The smaller ratio decides which border is met first. On a 1920 by 1080 screen, d = (1860,
    // 100) gives min(930 / 1860, 510 / 100) = 0.5, so the mark sits 930 right of the centre and 50
    // below it, 30 pixels inside the edge.
    const float scale = std::min((w / 2 - 30) / std::max(std::abs(d.x), 1e-3f), (h / 2 - 30) / std::max(std::abs(d.y), 1e-3f));
    at = engine::vec2(w / 2, h / 2) + d * scale;
    engine::Overlay::setColor({1, 0.35f, 0.25f, 0.8f});
    engine::Overlay::box({at.x - 12, at.y - 12, 24, 24});
    engine::Overlay::setColor(before);
    engine::Overlay::label({at.x - 60, at.y + 14, 120, 24}, label, style);
  }
}

}  // namespace kits
