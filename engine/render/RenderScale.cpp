#include "engine/render/RenderScale.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {
constexpr float kStep = 0.05f;    // the scale moves on a grid of this size
constexpr float kMaxDrop = 0.2f;  // at most this much lower per window, so one stall does not crush it
constexpr int kQuietBeforeRise = 3;
}  // namespace

float AdaptiveRenderScale::update(double frameMs) {
  frames_.push_back(frameMs);
  if (frames_.size() < std::max<std::size_t>(window, 2)) return scale_;
  std::vector<double> sorted = frames_;
  frames_.clear();
  const std::size_t at = std::min(sorted.size() - 1, sorted.size() * 9 / 10);
  std::nth_element(sorted.begin(), sorted.begin() + static_cast<std::ptrdiff_t>(at), sorted.end());
  const double slow = sorted[at];
  float next = scale_;
  if (slow > budgetMs) {
    // Pixels cost the square of the scale: aim a step under what would just fit.
    const float fit = scale_ * static_cast<float>(std::sqrt(budgetMs / slow));
    next = std::max(scale_ - kMaxDrop, std::floor(fit / kStep) * kStep);
    quietWindows_ = 0;
  } else if (slow < budgetMs * 0.75) {
    if (++quietWindows_ >= kQuietBeforeRise) {
      next = scale_ + kStep;
      quietWindows_ = 0;
    }
  } else {
    quietWindows_ = 0;
  }
  scale_ = std::clamp(std::round(next / kStep) * kStep, minScale, maxScale);
  return scale_;
}

void AdaptiveRenderScale::reset() {
  scale_ = maxScale;
  frames_.clear();
  quietWindows_ = 0;
}

}  // namespace engine
