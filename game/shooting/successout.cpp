#include "game/shooting/successout.h"

#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "game/gameplay/ObjectiveHandler.h"

void successout::onTriggerEnter(engine::Collider& other) {
  engine::log(other.name());
  if (!other.gameObject().compareTag("Player")) return;
  engine::log(other.name());
  if (ObjectiveHandler::instance) ObjectiveHandler::instance->EnemyKilled();
}
