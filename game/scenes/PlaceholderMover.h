#pragma once
// Moves a layout piece in game time: to and fro along a local axis ("patrol") or round its
// starting point in the horizontal plane ("circle", facing the way it flies).

#include "engine/core/Component.h"
#include "engine/core/Math.h"

class PlaceholderMover : public engine::Component {
 public:
  enum class Mode { Patrol, Circle };
  Mode mode = Mode::Patrol;
  /// Patrol: the direction, in the parent's axes.
  engine::vec3 axis{1, 0, 0};
  /// Patrol: how far either side of the start, metres.
  float distance = 1;
  /// Patrol: metres per second; circle: degrees per second.
  float speed = 1;
  /// Circle: metres.
  float radius = 10;

  void onStart() override;
  void onUpdate() override;
  std::string typeName() const override { return "PlaceholderMover"; }

 private:
  engine::vec3 origin_{0.0f};
  float phase_ = 0;
};
