#pragma once
// One finger on the screen, as the input phase of the frame left it.

#include "engine/core/Math.h"

namespace engine {

/// Where a touch is in its life during this frame.
enum class TouchPhase {
  Began,       // the finger went down since the last frame
  Moved,       // it moved since the last frame
  Stationary,  // it is down and did not move
  Ended,       // it was lifted since the last frame (last frame it is listed)
  Cancelled,   // the host lost it (focus lost, too many fingers); no click results
};

struct Touch {
  int fingerId = 0;
  /// Pixels, origin at the bottom-left corner of the screen.
  vec2 position{0.0f};
  /// Pixels moved since the last frame (0 in the frame it began).
  vec2 deltaPosition{0.0f};
  /// Real seconds since the touch last changed.
  float deltaTime = 0;
  TouchPhase phase = TouchPhase::Began;
  /// Pixel where the finger went down.
  vec2 startPosition{0.0f};
};

}  // namespace engine
