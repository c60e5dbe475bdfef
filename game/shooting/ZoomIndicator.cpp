/*
 * Mirrors the gun's zoom state onto a slider and a magnification label on each late update. Data
 * flows one way, from the gun to the widgets, and a widget is written only when its value differs.
 */
#include "game/shooting/ZoomIndicator.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/shooting/Gun.h"

float ZoomIndicator::handleValue(const Gun& gun) {
  if (!Gun::Zooming || gun.ZoomFOVLists.empty()) return 0;
  // The empty list was ruled out above, so the upper bound is at least 0. With three levels, an
  // IndexZoom of 5 gives 2.
  return static_cast<float>(std::clamp(gun.IndexZoom, 0, static_cast<int>(gun.ZoomFOVLists.size()) - 1));
}

std::string ZoomIndicator::magnificationText(float unzoomedFov, float zoomFov) {
  if (!(unzoomedFov > 0) || !(zoomFov > 0)) return {};
  // Magnification is the ratio of the tangents of the half angles, rounded as scopes mark it.
  const float m = std::tan(unzoomedFov * 0.5f * 0.0174533f) / std::tan(zoomFov * 0.5f * 0.0174533f);
  // Below 10 it rounds to halves, from there on to whole numbers. A field of view of 60 zoomed to
  // 20 gives about 3.27, shown as 3.5x; zoomed to 4 it gives about 16.5, shown as 17x.
  const float shown = m < 10 ? std::round(m * 2) / 2 : std::round(m);
  const bool whole = std::fabs(shown - std::round(shown)) < 0.01f;
  const int tenths = static_cast<int>(std::lround(shown * 10));
  return whole ? std::to_string(tenths / 10) + "x" : std::to_string(tenths / 10) + "." + std::to_string(tenths % 10) + "x";
}

void ZoomIndicator::onLateUpdate() {
  const Gun* g = gun.get();
  engine::Slider* s = slider.get();
  if (!g || !s) return;
  const float want = handleValue(*g);
  // Without notifying: the slider's own change handler would raise or drop the scope.
  if (s->value() != want) s->setValueWithoutNotify(want);
  // The label is optional. want can serve as a list index because handleValue has already clamped
  // it, and outside zoom the text is emptied.
  if (engine::Text* t = magnification.get()) {
    const std::string text =
        Gun::Zooming && !g->ZoomFOVLists.empty()
            ? magnificationText(g->fovTemp, g->ZoomFOVLists[static_cast<std::size_t>(static_cast<int>(want))])
            : std::string();
    if (t->text != text) t->text = text;
  }
}
