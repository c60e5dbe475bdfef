/*
 * Logs whatever enters its trigger, and removes its own object when the entrant carries the
 * matching tag.
 */
#include "game/shooting/safezone.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"

void safezone::onTriggerEnter(engine::Collider& other) {
  engine::log(other.name());
  if (!other.gameObject().compareTag("Asteroid")) return;
  engine::log(other.name());
  gameObject().setActive(false);
  engine::destroy(&gameObject());
  engine::log(other.name());
}
