/*
 * Switches one object on when the player enters the trigger and off when the player leaves; other
 * colliders are only logged.
 */
#include "game/shooting/triggerattack.h"

#include "engine/core/Log.h"
#include "engine/physics/Collider.h"

void triggerattack::onTriggerEnter(engine::Collider& other) {
  engine::log(other.name());
  if (!other.gameObject().compareTag("Player")) return;
  if (engine::GameObject* f = fireset.get()) f->setActive(true);
  engine::log(other.name());
}

void triggerattack::onTriggerExit(engine::Collider& other) {
  engine::log(other.name());
  if (!other.gameObject().compareTag("Player")) return;
  if (engine::GameObject* f = fireset.get()) f->setActive(false);
}
