/*
 * Finds where a graphic lies and which canvas it belongs to, from its own object and its chain of
 * parents.
 */
#include "engine/ui/Graphic.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiSystem.h"

namespace engine {

UiRect* Graphic::rect() const { return getComponent<UiRect>(); }

Rect Graphic::screenRect() const {
  const UiRect* r = rect();
  return r ? r->screenRect() : Rect{};
}

Canvas* Graphic::rootCanvas() const {
  // Overwritten at each canvas on the way up, so the outermost one remains.
  Canvas* root = nullptr;
  for (const Transform* t = &gameObject().transform(); t; t = t->parent())
    if (Canvas* c = t->gameObject().getComponent<Canvas>()) root = c;
  return root;
}

void Graphic::onEnable() { Engine::current().system<UiSystem>(); }

}  // namespace engine
