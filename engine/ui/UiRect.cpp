/*
 * Computes where a UI element lies from its anchors, pivot and offsets. canvasRect recurses
 * through the nearest UiRect ancestors down to a full-screen rectangle, and screenRect scales the
 * result to pixels. Nothing is cached, so a changed anchor or parent shows in the next call.
 */
#include "engine/ui/UiRect.h"

#include <nlohmann/json.hpp>

#include "engine/input/Screen.h"
#include "engine/ui/Canvas.h"

namespace engine {

void UiRect::stretchToParent() {
  anchorMin = vec2(0.0f);
  anchorMax = vec2(1.0f);
  anchoredPosition = vec2(0.0f);
  sizeDelta = vec2(0.0f);
}

void UiRect::place(vec2 anchor, vec2 size, vec2 position) {
  anchorMin = anchorMax = pivot = anchor;
  sizeDelta = size;
  anchoredPosition = position;
}

Canvas* UiRect::rootCanvas() const {
  Canvas* root = nullptr;
  // The walk goes on to the top and overwrites root, which is how the outermost canvas wins.
  for (const Transform* t = &gameObject().transform(); t; t = t->parent())
    if (Canvas* c = t->gameObject().getComponent<Canvas>()) root = c;
  return root;
}

const UiRect* UiRect::parentRect() const {
  for (const Transform* t = gameObject().transform().parent(); t; t = t->parent())
    if (const UiRect* r = t->gameObject().getComponent<UiRect>()) return r;
  return nullptr;
}

Rect UiRect::canvasRect() const {
  const Canvas* root = rootCanvas();
  const float scale = root ? root->scaleFactor() : 1.0f;
  // Dividing by the scale turns pixels into canvas units: 1920 pixels at scale 2 are 960 units.
  const Rect full{0, 0, static_cast<float>(Screen::width()) / scale, static_cast<float>(Screen::height()) / scale};
  // The root canvas covers the screen whatever its own anchors say.
  if (root && &root->gameObject() == &gameObject()) return full;
  const UiRect* parent = parentRect();
  const Rect p = parent ? parent->canvasRect() : full;
  const vec2 pMin(p.x, p.y), pSize(p.width, p.height);
  const vec2 cornerMin = pMin + anchorMin * pSize;
  const vec2 cornerMax = pMin + anchorMax * pSize;
  const vec2 size = (cornerMax - cornerMin) + sizeDelta;
  // With a parent 200 wide at 0, anchors and pivot 0.5, sizeDelta 100 and anchoredPosition 10, the
  // pivot lands at 110 and the left edge at 60.
  const vec2 pivotAt = cornerMin + (cornerMax - cornerMin) * pivot + anchoredPosition;
  const vec2 min = pivotAt - pivot * size;
  return {min.x, min.y, size.x, size.y};
}

Rect UiRect::screenRect() const {
  const Canvas* root = rootCanvas();
  const float scale = root ? root->scaleFactor() : 1.0f;
  const Rect r = canvasRect();
  return {r.x * scale, r.y * scale, r.width * scale, r.height * scale};
}

void UiRect::describe(nlohmann::json& out) const {
  const Rect r = screenRect();
  out["screenRect"] = {r.x, r.y, r.width, r.height};
}

}  // namespace engine
