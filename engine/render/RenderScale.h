#pragma once
// Keeps frames inside a time budget by changing the resolution the 3D view is drawn at
// (the UI stays at the screen's own). Software renderers are bound by the pixels they
// fill, which grow with the square of the scale, so a slow window of frames lowers the
// scale at once by the square root of how far it is over; a fast one raises it in small
// steps, and only after a quiet spell, so the picture does not pump. A scale that was too
// slow is tried again only after twice as long a spell each time it fails again (or as soon
// as frames get clearly faster), so a load that sits between two steps does not bring a window
// of slow frames every second.

#include <array>
#include <cstddef>
#include <map>
#include <string>
#include <vector>

namespace engine {

class AdaptiveRenderScale {
 public:
  /// The frame time to keep the slow frames of each window under, in milliseconds. The window's
  /// 90th percentile is held here so that its 99th, a millisecond or two above, stays under
  /// the 16.7 ms of 60 frames a second.
  float budgetMs = 13.0f;
  float minScale = 0.4f, maxScale = 1.0f;
  /// Frames looked at together; their 90th-percentile time is what is compared with the budget.
  std::size_t window = 20;

  /// The views kept apart: the whole screen, and the world seen through a window of it (a
  /// scope's lens), which costs another amount per pixel. Each has its own scale, so raising
  /// or dropping the scope starts at the scale that suited that view, not at the other's.
  enum View { Full = 0, Windowed = 1 };

  /// Feeds the time one frame of a view took (ms); returns the scale to draw it at from now on.
  float update(double frameMs, View view = Full);
  float scale(View view = Full) const { return views_[view].scale; }
  /// Back to full resolution, forgetting what was measured (after a resize, a change of setting).
  void reset();
  /// The scene drawn from now on. Each scene keeps the scales it reached: coming back to one
  /// (a level entered again from the cheap menus) starts at the scale that suited it, not
  /// at the one the scene before rose to. A scene drawn for the first time goes on from the
  /// scale in use.
  void enterScene(const std::string& name);

 private:
  struct State {
    float scale = 1.0f;
    std::vector<double> frames;
    int quietWindows = 0;
    float tooSlow = 2.0f;  // the last scale whose window went over the budget (2: none)
    int hold = 0;          // quiet windows before it is tried again
    double quietMs = 0;    // the first quiet window's time since then (0: none yet)
  };
  std::array<State, 2> views_;
  std::string scene_;
  std::map<std::string, std::array<State, 2>> byScene_;
};

}  // namespace engine
