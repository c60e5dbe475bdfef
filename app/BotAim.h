#pragma once
// The bot's hand: how a finger's drag turns the view, learnt by watching, and where to aim
// at a target that moves. The view turns towards what the drags asked for and eases in over
// a few frames; the hand remembers what it asked for and has not yet seen happen, so it
// neither waits for each correction to settle nor piles corrections on top of each other.

#include <functional>

#include "engine/core/Math.h"

namespace app::bot {

/// Yaw (degrees, about the up axis, positive towards +x from +z) and pitch (degrees, up positive) of a direction.
engine::vec2 anglesOf(engine::vec3 direction);
/// `a` - `b` with the yaw difference brought into -180..180.
engine::vec2 angleDifference(engine::vec2 a, engine::vec2 b);

/// Where to aim so that a shot from `eye` meets a point now at `point` moving at `velocity`
/// (units/s), when a shot at something `d` units away meets it `timeTo(d)` seconds from now.
engine::vec3 leadPoint(engine::vec3 point, engine::vec3 velocity, engine::vec3 eye,
                       const std::function<float(float)>& timeTo);

class Hand {
 public:
  /// Degrees of turn per pixel of drag, per axis (x yaw, y pitch).
  engine::vec2 gain{0.075f, 0.075f};
  /// The share of the turn still to come that the view makes each frame.
  float ease = 1.0f / 3.0f;

  /// Forgets the turn still to come (the finger was lifted and the view has settled, or jumped).
  void settle() { pending_ = engine::vec2(0.0f); }
  /// The drag (pixels) that makes the view come to rest `error` degrees (x yaw, y pitch) from
  /// where it is now, plus `lead` degrees for a target that keeps moving; call once a frame.
  engine::vec2 dragFor(engine::vec2 error, engine::vec2 lead = engine::vec2(0.0f)) const;
  /// The finger moved `pixels` this frame: the view will turn by gain x pixels, easing in.
  void moved(engine::vec2 pixels);
  /// The turn the view makes in the coming frame, with the drag just made.
  engine::vec2 expectedTurn() const { return expected_; }
  /// The turn still to come.
  engine::vec2 pending() const { return pending_; }
  /// Learns the gain from a drag of `pixels` that turned the view `turned` degrees once settled.
  void learn(engine::vec2 pixels, engine::vec2 turned);
  /// The view turned `turned` degrees this frame: where that differs from what the drags led
  /// the hand to expect, the gain moves towards what it saw (the scope, for one, slows the turn).
  void observe(engine::vec2 turned);

 private:
  engine::vec2 pending_{0.0f};
  engine::vec2 expected_{0.0f};
};

}  // namespace app::bot
