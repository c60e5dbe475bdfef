/*
 * Reports one kill to the objective handler the first time the player enters; later entries stop
 * at the reached flag.
 */
#include "game/shooting/successout.h"

#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "game/gameplay/ObjectiveHandler.h"

void successout::onTriggerEnter(engine::Collider& other) {
  engine::log(other.name());
  if (!other.gameObject().compareTag("Player")) return;
  engine::log(other.name());
  if (reached) return;
  reached = true;
  if (ObjectiveHandler::instance) ObjectiveHandler::instance->EnemyKilled();
}
