#pragma once
// The rotators: each turns its object about one of its own axes, by a number of degrees per
// frame, per second or per physics step. One small class per way a scene turns things, so a
// scene names the one it means.

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Math.h"

/// Turns about a local axis each frame: `speed` degrees per frame, or per second when PerSecond.
template <int Axis, bool PerSecond, class Speed>
class AxisRotator : public engine::Component {
 public:
  explicit AxisRotator(Speed start) : speed(start) {}
  Speed speed;
  void onUpdate() override {
    engine::vec3 euler{0.0f};
    euler[Axis] = static_cast<float>(speed) * (PerSecond ? engine::Time::deltaTime() : 1.0f);
    transform().rotate(euler);
  }
};

/// x, 2 degrees per frame.
class RotateOnX : public AxisRotator<0, false, float> {
 public:
  RotateOnX() : AxisRotator(2) {}
  std::string typeName() const override { return "RotateOnX"; }
};
/// y, 5 degrees per frame.
class RotateOnY : public AxisRotator<1, false, float> {
 public:
  RotateOnY() : AxisRotator(5) {}
  std::string typeName() const override { return "RotateOnY"; }
};
/// z, 5 degrees per frame.
class RotateOnZ : public AxisRotator<2, false, float> {
 public:
  RotateOnZ() : AxisRotator(5) {}
  std::string typeName() const override { return "RotateOnZ"; }
};
/// y, `speed` degrees per frame.
class rotation : public AxisRotator<1, false, float> {
 public:
  rotation() : AxisRotator(0) {}
  std::string typeName() const override { return "rotation"; }
};
/// x, `speed` degrees per frame.
class rotation1 : public AxisRotator<0, false, float> {
 public:
  rotation1() : AxisRotator(0) {}
  std::string typeName() const override { return "rotation1"; }
};
/// z, `speed` degrees per frame.
class rotation2 : public AxisRotator<2, false, float> {
 public:
  rotation2() : AxisRotator(0) {}
  std::string typeName() const override { return "rotation2"; }
};
/// y, 50 degrees per second (fixed).
class ObjectRotaion : public engine::Component {
 public:
  void onUpdate() override;
  std::string typeName() const override { return "ObjectRotaion"; }
};
/// z, `speed` whole degrees per second.
class imagerotate : public AxisRotator<2, true, int> {
 public:
  imagerotate() : AxisRotator(0) {}
  std::string typeName() const override { return "imagerotate"; }
};
/// z, `speed` whole degrees per second.
class planetrotate : public AxisRotator<2, true, int> {
 public:
  planetrotate() : AxisRotator(0) {}
  std::string typeName() const override { return "planetrotate"; }
};
/// z, `rotationSpeed` degrees per physics step while `rotate` is set.
class Rotator : public engine::Component {
 public:
  float rotationSpeed = 2;
  bool rotate = false;
  void onPhysicsStep() override;
  std::string typeName() const override { return "Rotator"; }
};
/// Turns nothing: kept so scenes that carry it still build.
class Cube_Totator : public engine::Component {
 public:
  std::string typeName() const override { return "Cube_Totator"; }
};
