#pragma once
// An enemy pilot: flies its aircraft along a pattern (a circle, a figure of eight or a
// straight run to and fro) round a centre, and in turns breaks off to attack: it chases the
// nearest object tagged TargetTag within AttackDistance, leads it by its shots' flight time, and fires short bursts
// while its nose is within AimAngle of it. Between attacks it goes back to its pattern, so a
// pilot who keeps moving gets shots of his own.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace kits {

class FlightSystem;
class WeaponController;

class AIController : public engine::Component {
 public:
  enum class Pattern { Circle, FigureEight, Line };
  Pattern pattern = Pattern::Circle;
  /// Centre of the pattern (its height is the pattern's altitude) and its size in units.
  engine::vec3 Centre{0.0f};
  float Radius = 90;
  /// +1 or -1: which way round the pattern goes.
  float Direction = 1;
  std::string TargetTag = "Player";
  float AttackDistance = 260;
  /// Degrees off the nose within which it fires.
  float AimAngle = 7;
  /// Seconds of a chase, and of the pattern between chases.
  float AttackTime = 7;
  float PatrolTime = 6;
  /// Speed of its shots in units per second: it aims where the target will be when they get
  /// there (0: straight at the target).
  float ShotSpeed = 0;
  /// Seconds of a burst and the pause after it.
  float BurstTime = 0.8f;
  float BurstPause = 1.6f;
  /// Taken from the same object when unset.
  engine::Ref<FlightSystem> flight;
  engine::Ref<WeaponController> weapons;

  /// Attacking now (else flying the pattern).
  bool attacking() const { return attacking_; }
  /// The point of a pattern round `centre` at phase `phase` (radians).
  static engine::vec3 patternPoint(Pattern pattern, engine::vec3 centre, float radius, float phase);
  /// Where this pilot's pattern is at phase `phase`.
  engine::vec3 patternPoint(float phase) const { return patternPoint(pattern, Centre, Radius, phase); }

  void onWake() override;
  void onStart() override;
  void onUpdate() override;
  std::string typeName() const override { return "AIController"; }
  void describe(nlohmann::json& out) const override;

 private:
  engine::GameObject* nearestTarget(float& distance) const;
  void steerTowards(engine::vec3 point);
  float phase_ = 0;
  bool attacking_ = false;
  /// The target of the last frame and where it was then (its speed, for the lead).
  engine::Ref<engine::GameObject> chased_;
  engine::vec3 chasedAt_{0.0f};
  double modeUntil_ = 0, burstUntil_ = 0, pauseUntil_ = 0;
};

}  // namespace kits
