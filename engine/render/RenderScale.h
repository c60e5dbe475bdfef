#pragma once
// Keeps frames inside a time budget by changing the resolution the 3D view is drawn at
// (the UI stays at the screen's own). Software renderers are bound by the pixels they
// fill, which grow with the square of the scale, so a slow window of frames lowers the
// scale at once by the square root of how far it is over; a fast one raises it in small
// steps, and only after a quiet spell, so the picture does not pump.

#include <cstddef>
#include <vector>

namespace engine {

class AdaptiveRenderScale {
 public:
  /// The frame time to keep under, in milliseconds.
  float budgetMs = 15.0f;
  float minScale = 0.5f, maxScale = 1.0f;
  /// Frames looked at together; their 90th-percentile time is what is compared with the budget.
  std::size_t window = 20;

  /// Feeds the time one frame took (ms); returns the scale to draw the coming frames at.
  float update(double frameMs);
  float scale() const { return scale_; }
  /// Back to full resolution, forgetting what was measured (after a scene change, a resize).
  void reset();

 private:
  float scale_ = 1.0f;
  std::vector<double> frames_;
  int quietWindows_ = 0;
};

}  // namespace engine
