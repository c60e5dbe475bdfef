/*
 * Advances a ring's fill a little each frame and mirrors the result in an optional text.
 */
#include "game/shooting/circlefill.h"

#include <cmath>

#include "engine/core/Engine.h"

std::string circlefill::percentText(float fill) {
  return std::to_string(static_cast<int>(std::lround(fill * 100))) + "%";
}

void circlefill::onUpdate() {
  engine::Image* ring = img.get();
  if (!ring) return;
  // A 0.5 s frame adds 0.05, a twentieth of the ring.
  ring->setFillAmount(ring->fillAmount() + engine::Time::deltaTime() / 10);
  if (engine::Text* t = loadingtext.get()) t->text = ring->fillAmount() > 0.99f ? "Done!" : percentText(ring->fillAmount());
}
