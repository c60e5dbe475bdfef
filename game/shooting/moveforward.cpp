/*
 * Picks one bottle at the start, then steps this object and an optional bullet model towards it
 * each frame, and stands still once that bottle is gone.
 */
#include "game/shooting/moveforward.h"

#include "engine/core/Engine.h"

void moveforward::onStart() { position = engine::GameObject::findWithTag("BreakableGlass"); }

void moveforward::onUpdate() {
  engine::GameObject* bottle = position.get();
  if (!bottle) return;
  const engine::vec3 at = bottle->transform().position();
  transform().lookAt(at);
  transform().translate(engine::vec3(0, 0, speed));
  if (engine::GameObject* b = bullet.get()) {
    b->transform().lookAt(at);
    b->transform().translate(engine::vec3(0, 0, speedbullet));
  }
}
