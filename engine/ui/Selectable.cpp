/*
 * Decides whether a widget can be pressed and which graphic and colour show its state. Checks run
 * from the object outwards to its canvases, and the first failure is the reason returned.
 */
#include "engine/ui/Selectable.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiSystem.h"

namespace engine {

std::string Selectable::pressBlocker() const {
  if (destroyed()) return "it is destroyed";
  if (!gameObject().activeInHierarchy()) return "it is hidden";
  if (!enabled()) return "it is disabled";
  if (!interactable) return "it is not pressable";
  // Hidden by a switched-off canvas, or not on a canvas at all: not on screen.
  bool onCanvas = false;
  // Goes past the nearest canvas, since a switched-off one further up blocks the press too.
  for (const Transform* t = &gameObject().transform(); t; t = t->parent())
    if (const Canvas* c = t->gameObject().getComponent<Canvas>()) {
      if (!c->enabled()) return "its canvas is switched off";
      onCanvas = true;
    }
  if (!onCanvas) return "it is not on a canvas";
  return {};
}

Graphic* Selectable::target() const {
  if (Graphic* g = targetGraphic.get()) return g;
  return getComponent<Graphic>();
}

Color Selectable::tint() const {
  // Tested before pressed_, so a widget made unpressable while held shows the disabled colour.
  if (!interactable || !enabled()) return disabledColor;
  return pressed_ ? pressedColor : normalColor;
}

void Selectable::onEnable() { Engine::current().system<UiSystem>(); }

}  // namespace engine
