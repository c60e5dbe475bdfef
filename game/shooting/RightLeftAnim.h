#pragma once
// A side-to-side patrol along the object's own x axis (or straight on along its z axis):
// right while the timer counts down from RightOrLeftMoveTime to below 1, then left until it
// reaches -5, when it starts again at 5. With the start values that is 4 s right and 6 s
// left, so each cycle ends 2 x speed further left than it began.

#include "engine/core/Component.h"

class RightLeftAnim : public engine::Component {
 public:
  /// 0 right, 1 left, 2 forward (for good).
  int move = 0;
  /// Units per second.
  float speed = 1;
  /// The timer, seconds.
  float RightOrLeftMoveTime = 5;
  /// The timer truncated towards zero.
  int timeCounter = 5;

  /// The direction switch on its own: at or below 0 the patrol turns left, at exactly -5 it starts again.
  void ChangeMove();

  void onStart() override;
  void onUpdate() override;
  const engine::MethodTable& methods() const override;
  std::string typeName() const override { return "RightLeftAnim"; }
  void describe(nlohmann::json& out) const override;

 private:
  /// The switch rule; true when it restarted the cycle.
  bool restartOrTurn();
};
