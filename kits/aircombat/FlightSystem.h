#pragma once
// Flies an aircraft, arcade style: always forward at its speed, turning by a stick (x turns
// and banks, y lifts or drops the nose) at fixed rates, in physics steps. It keeps between a
// floor and a ceiling (the nose comes up near the floor) and, with an area set, turns back
// towards the area's centre when it strays past the radius.

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace kits {

class FlightSystem : public engine::Component {
 public:
  /// Units per second, kept between SpeedMin and SpeedMax.
  float Speed = 45;
  float SpeedMin = 30;
  float SpeedMax = 75;
  /// Degrees per second at full stick.
  float TurnRate = 55;
  float PitchRate = 45;
  /// Steepest climb or dive, degrees.
  float MaxPitch = 55;
  /// Bank at full turn, degrees (only the look: the turn rate does not depend on it).
  float MaxBank = 55;
  float MinAltitude = 12;
  float MaxAltitude = 260;
  /// With AreaRadius > 0, flying further than that from AreaCentre (horizontally) turns it back.
  engine::vec3 AreaCentre{0.0f};
  float AreaRadius = 0;

  /// The stick of this step: x right, y nose up, each cut to -1..1.
  void AxisControl(engine::vec2 stick) { stick_ = stick; }
  /// Changes the speed by `delta` units per second.
  void SpeedUp(float delta);

  /// The turn from heading `from` to heading `to`, degrees in -180..180 (positive: to the right).
  static float headingChange(float from, float to);
  /// Heading in degrees (0 along +z, growing to the right) and nose-up pitch in degrees.
  float heading() const { return yaw_; }
  float pitch() const { return pitch_; }
  /// Where the aircraft goes per second.
  engine::vec3 velocity() const;

  void onStart() override;
  void onPhysicsStep() override;
  std::string typeName() const override { return "FlightSystem"; }
  void describe(nlohmann::json& out) const override;

 private:
  engine::vec2 stick_{0.0f};
  float yaw_ = 0, pitch_ = 0, bank_ = 0;
};

}  // namespace kits
