#include "kits/aircombat/FlightSystem.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"

namespace kits {

float FlightSystem::headingChange(float from, float to) {
  float d = std::fmod(to - from, 360.0f);
  if (d > 180) d -= 360;
  if (d < -180) d += 360;
  return d;
}

void FlightSystem::onStart() {
  const engine::vec3 f = transform().forward();
  yaw_ = glm::degrees(std::atan2(f.x, f.z));
  pitch_ = glm::degrees(std::asin(std::clamp(f.y, -1.0f, 1.0f)));
}

void FlightSystem::SpeedUp(float delta) { Speed = std::clamp(Speed + delta, SpeedMin, SpeedMax); }

engine::vec3 FlightSystem::velocity() const { return transform().forward() * Speed; }

void FlightSystem::onPhysicsStep() {
  const float dt = engine::Time::deltaTime();
  if (dt <= 0) return;
  engine::vec2 stick = glm::clamp(stick_, engine::vec2(-1), engine::vec2(1));
  engine::vec3 p = transform().position();

  // Past the area's edge the aircraft turns back on its own, whatever the stick says.
  const engine::vec2 away(p.x - AreaCentre.x, p.z - AreaCentre.z);
  if (AreaRadius > 0 && glm::length(away) > AreaRadius) {
    const float home = glm::degrees(std::atan2(-away.x, -away.y));
    stick.x = std::clamp(headingChange(yaw_, home) / 30.0f, -1.0f, 1.0f);
  }
  // Over the last few units above the floor (and below the ceiling) the steepest dive (climb)
  // allowed shrinks to level flight, so the aircraft flattens out instead of striking it.
  constexpr float kBand = 10;
  const float lowest = -MaxPitch * engine::clamp01((p.y - MinAltitude) / kBand);
  const float highest = MaxPitch * engine::clamp01((MaxAltitude - p.y) / kBand);

  yaw_ = engine::wrapDegrees(yaw_ + stick.x * TurnRate * dt);
  if (yaw_ > 180) yaw_ -= 360;
  pitch_ = std::clamp(pitch_ + stick.y * PitchRate * dt, -MaxPitch, MaxPitch);
  pitch_ = std::clamp(pitch_, std::min(lowest, 0.0f), std::max(highest, 0.0f));
  // The bank eases towards the turn, so the wings roll into and out of it.
  bank_ += (-stick.x * MaxBank - bank_) * std::min(1.0f, 4 * dt);
  transform().setRotation(engine::eulerToQuat(engine::vec3(-pitch_, yaw_, bank_)));
  p += transform().forward() * Speed * dt;
  p.y = std::clamp(p.y, MinAltitude, MaxAltitude);
  transform().setPosition(p);
}

void FlightSystem::describe(nlohmann::json& out) const {
  out["Speed"] = Speed;
  out["heading"] = yaw_;
  out["pitch"] = pitch_;
}

}  // namespace kits
