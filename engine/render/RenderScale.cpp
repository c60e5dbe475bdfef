#include "engine/render/RenderScale.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {
constexpr float kStep = 0.05f;    // the scale moves on a grid of this size
constexpr float kMaxDrop = 0.35f;  // at most this much lower per window, so one slow spell does not crush it
constexpr int kQuietBeforeRise = 3;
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
  if (slow > budgetMs) {
    // Pixels cost the square of the scale: aim a step under what would just fit.
    const float fit = v.scale * static_cast<float>(std::sqrt(budgetMs / slow));
    next = std::max(v.scale - kMaxDrop, std::floor(fit / kStep) * kStep);
    v.quietWindows = 0;
  } else if (slow < budgetMs * 0.75) {
    if (++v.quietWindows >= kQuietBeforeRise) {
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
  for (State& v : views_) {
    v.scale = maxScale;
    v.frames.clear();
    v.quietWindows = 0;
  }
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
