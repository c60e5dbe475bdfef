#include "engine/render/RenderScale.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {
constexpr float kStep = 0.05f;    // the scale moves on a grid of this size
constexpr float kMaxDrop = 0.35f;  // at most this much lower per window, so one slow spell does not crush it
constexpr int kQuietBeforeRise = 3;
constexpr int kLongestHold = 96;  // windows: about half a minute at 60 frames a second
}  // namespace

float AdaptiveRenderScale::update(double frameMs, View view) {
  State& v = views_[view];
  v.frames.push_back(frameMs);
  if (v.frames.size() < std::max<std::size_t>(window, 2)) return v.scale;
  std::vector<double> sorted = v.frames;
  v.frames.clear();
  const std::size_t at = std::min(sorted.size() - 1, sorted.size() * 9 / 10);
  std::nth_element(sorted.begin(), sorted.begin() + static_cast<std::ptrdiff_t>(at), sorted.end());
  const double slow = sorted[at];
  float next = v.scale;
  const auto atOrOver = [&](float scale) { return scale >= v.tooSlow - kStep / 2; };
  if (slow > budgetMs) {
    // Too slow again where it was too slow before: wait twice as long before the next try.
    v.hold = atOrOver(v.scale) ? std::min(std::max(v.hold, kQuietBeforeRise) * 2, kLongestHold) : 2 * kQuietBeforeRise;
    v.tooSlow = v.scale;
    v.quietMs = 0;
    // Pixels cost the square of the scale: aim a step under what would just fit.
    const float fit = v.scale * static_cast<float>(std::sqrt(budgetMs / slow));
    next = std::max(v.scale - kMaxDrop, std::floor(fit / kStep) * kStep);
    v.quietWindows = 0;
  } else if (slow < budgetMs * 0.75) {
    // Fast where it was slow, or clearly faster than just after: the load has gone.
    if (atOrOver(v.scale) || (v.quietMs > 0 && slow < 0.8 * v.quietMs)) v.tooSlow = 2.0f;
    if (v.quietMs == 0) v.quietMs = slow;
    if (++v.quietWindows >= (atOrOver(v.scale + kStep) ? v.hold : kQuietBeforeRise)) {
      next = v.scale + kStep;
      v.quietWindows = 0;
    }
  } else {
    v.quietWindows = 0;
  }
  v.scale = std::clamp(std::round(next / kStep) * kStep, minScale, maxScale);
  return v.scale;
}

void AdaptiveRenderScale::reset() {
  for (State& v : views_) v = State{maxScale, {}, 0, 2.0f, 0, 0};
  byScene_.clear();
}

void AdaptiveRenderScale::enterScene(const std::string& name) {
  if (name == scene_) return;
  // A window of frames half in one scene and half in the next measures neither.
  for (State& v : views_) v.frames.clear();
  if (!scene_.empty()) byScene_[scene_] = views_;
  scene_ = name;
  if (const auto it = byScene_.find(name); it != byScene_.end()) views_ = it->second;
}

}  // namespace engine
