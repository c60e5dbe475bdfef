/*
 * Keeps a score in which distance counts twice, through the points per unit and through a
 * multiplier. AddScore records the kill and starts the display time, onUpdate ends it, and
 * onOverlay draws from the same fields.
 */
#include "game/gameplay/ScoreManager.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/input/Screen.h"
#include "engine/ui/Overlay.h"

namespace {

std::string floorText(float v) { return std::to_string(static_cast<long long>(std::floor(v))); }

}  // namespace

// Only Score is reset here; BestDistance keeps its value.
void ScoreManager::onStart() { Score = 0; }

// The limits are exclusive, so 500 still counts once. A kill at 1234 worth 10 has multiplier 5 and
// 123 whole tens, giving (123 + 1) * 10 * 5 = 6200 points. The added 1 lets kills nearer than 10
// units earn points.
void ScoreManager::AddScore(int score, float distance) {
  int multiplier = 1;
  if (distance > 1500) {
    multiplier = 10;
  } else if (distance > 1000) {
    multiplier = 5;
  } else if (distance > 500) {
    multiplier = 2;
  }
  const int metres = static_cast<int>(static_cast<double>(distance) * 0.1);
  scorePlus = (metres + 1) * score * multiplier;
  Score += scorePlus;
  lastestDistance = distance;
  if (distance > BestDistance) BestDistance = distance;
  showdistance = true;
  timeTemp = static_cast<float>(engine::Time::time());
}

void ScoreManager::onUpdate() {
  // AddScore overwrites timeTemp, so another kill restarts the 3 s.
  if (showdistance && engine::Time::time() >= static_cast<double>(timeTemp) + 3.0) showdistance = false;
}

void ScoreManager::onOverlay() {
  // The skin has to be set before its label style is read.
  if (skin) engine::Overlay::setSkin(skin);
  engine::OverlayStyle style = engine::Overlay::skin().label;
  style.textColor = engine::Color::black();
  style.fontSize = 35;
  style.alignment = engine::TextAnchor::MiddleLeft;
  engine::Overlay::label(engine::Rect{20, 20, 300, 40}, "SCORE " + std::to_string(Score), style);
  style.fontSize = 20;
  engine::Overlay::label(engine::Rect{20, 60, 300, 40}, "BEST " + floorText(BestDistance) + " M.", style);
  if (showdistance) {
    style.fontSize = 35;
    style.alignment = engine::TextAnchor::MiddleCenter;
    const float w = static_cast<float>(engine::Screen::width());
    const float h = static_cast<float>(engine::Screen::height());
    engine::Overlay::label(engine::Rect{w * 0.5f - 150, h * 0.5f - 50, 300, 100},
                           floorText(lastestDistance) + " M.\n+" + std::to_string(scorePlus), style);
  }
}

void ScoreManager::describe(nlohmann::json& out) const {
  out["Score"] = Score;
  out["BestDistance"] = BestDistance;
  out["scorePlus"] = scorePlus;
  out["showdistance"] = showdistance;
}
