/*
 * Steers an aircraft by turning a wanted point into stick input, and switches on a timer between
 * following a pattern and chasing a target. Each frame onUpdate() finds the nearest target,
 * settles the mode, then steers either to a point slightly ahead on the pattern or to the target's
 * predicted position, where it may also fire. It needs a flight system to do anything; without
 * weapons it still flies and chases.
 */
#include "kits/aircombat/AIController.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "kits/aircombat/FlightSystem.h"
#include "kits/aircombat/WeaponLauncher.h"

namespace kits {

void AIController::onWake() {
  if (!flight) flight = getComponent<FlightSystem>();
  if (!weapons) weapons = getComponent<WeaponController>();
}

void AIController::onStart() {
  // Join the pattern at the point nearest to where the aircraft starts.
  const engine::vec3 off = transform().position() - Centre;
  // The argument order matches the circle's formula, sine on x and cosine on z: an offset straight
  // along +x gives a quarter turn.
  phase_ = std::atan2(off.x, off.z);
  // At phase 0 the other two patterns pass through their centre.
  if (pattern != Pattern::Circle) phase_ = 0;
  // Stagger the first attack so a formation does not dive at once.
  modeUntil_ = engine::Time::time() + PatrolTime * engine::Random::range(0.4f, 1.2f);
}

engine::vec3 AIController::patternPoint(Pattern pattern, engine::vec3 centre, float radius, float phase) {
  const float s = std::sin(phase), c = std::cos(phase);
  switch (pattern) {
    case Pattern::FigureEight:
      // The z part peaks at half the radius, so a radius of 90 spans 90 each way in x but 45 in z.
      return centre + engine::vec3(radius * s, 0, radius * s * c);
    case Pattern::Line:
      return centre + engine::vec3(radius * s, 0, 0);
    case Pattern::Circle:
    default:
      return centre + engine::vec3(radius * s, 0, radius * c);
  }
}

engine::GameObject* AIController::nearestTarget(float& distance) const {
  engine::GameObject* best = nullptr;
  // Starting at the limit makes it double as the range check; with no target found, distance keeps
  // this value.
  distance = AttackDistance;
  for (engine::GameObject* go : engine::GameObject::findGameObjectsWithTag(TargetTag)) {
    const float d = glm::distance(go->transform().position(), transform().position());
    if (d < distance) {
      distance = d;
      best = go;
    }
  }
  return best;
}

void AIController::steerTowards(engine::vec3 point) {
  FlightSystem* f = flight.get();
  if (!f) return;
  const engine::vec3 to = point - transform().position();
  if (glm::length(to) < 1e-3f) return;
  const engine::vec3 d = glm::normalize(to);
  const float wantHeading = glm::degrees(std::atan2(d.x, d.z));
  const float wantPitch = glm::degrees(std::asin(std::clamp(d.y, -1.0f, 1.0f)));
  // A heading change of 10 degrees gives 0.4 of full turn input, and 25 or more gives all of it.
  f->AxisControl({std::clamp(FlightSystem::headingChange(f->heading(), wantHeading) / 25.0f, -1.0f, 1.0f),
                  std::clamp((wantPitch - f->pitch()) / 15.0f, -1.0f, 1.0f)});
}

void AIController::onUpdate() {
  FlightSystem* f = flight.get();
  const float dt = engine::Time::deltaTime();
  // A zero frame time would also break the division that estimates the target's speed.
  if (!f || dt <= 0) return;
  const double now = engine::Time::time();
  float distance = 0;
  engine::GameObject* target = nearestTarget(distance);
  if (now >= modeUntil_) {
    // With no target in range, the pilot goes on with another patrol period instead.
    attacking_ = !attacking_ && target;
    modeUntil_ = now + (attacking_ ? AttackTime : PatrolTime);
  }
  if (attacking_ && !target) attacking_ = false;

  // The pattern's phase runs at the aircraft's speed along it either way, so it comes back in step.
  phase_ += Direction * f->Speed / std::max(Radius, 1.0f) * dt;
  if (!attacking_) {
    // Forgetting the target keeps the next chase from working out a speed from an outdated
    // position.
    chased_.reset();
    steerTowards(patternPoint(phase_ + Direction * 0.35f));
    return;
  }
  const engine::vec3 at = target->transform().position();
  const engine::vec3 velocity = chased_.get() == target ? (at - chasedAt_) / dt : engine::vec3(0.0f);
  chased_ = target;
  chasedAt_ = at;
  // At distance 100 with shots at 200 units per second, a target moving at 20 is aimed at 10 units
  // ahead.
  const engine::vec3 aim = ShotSpeed > 0 ? at + velocity * (distance / ShotSpeed) : at;
  steerTowards(aim);
  const engine::vec3 to = aim - transform().position();
  // Rounding can push the dot product just past 1, where acos gives NaN.
  const float off = glm::degrees(std::acos(std::clamp(glm::dot(glm::normalize(to), transform().forward()), -1.0f, 1.0f)));
  if (off > AimAngle || now < pauseUntil_) return;
  if (burstUntil_ < now) burstUntil_ = now + BurstTime;  // a new burst begins
  if (WeaponController* w = weapons.get()) w->LaunchWeapon();
  // Set in the burst's last frame: with the defaults, a burst begun at 10.0 s ends at 10.8 s and
  // firing waits until 12.4 s.
  if (now + dt >= burstUntil_) pauseUntil_ = burstUntil_ + BurstPause;
}

void AIController::describe(nlohmann::json& out) const {
  out["attacking"] = attacking_;
  out["phase"] = phase_;
}

}  // namespace kits
