/*
 * The killer may be null, which earns no points; the kit's handling runs last in every case,
 * whoever made the kill.
 */
#include "game/shooting/EnemyDead.h"

#include "engine/core/Engine.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/ObjectiveHandler.h"
#include "game/shooting/PlayerManager.h"

void EnemyDead::OnDead(engine::GameObject* killer) {
  if (killer && killer->getComponent<PlayerManager>()) {
    if (GameManager* game = engine::findObjectOfType<GameManager>()) game->AddScore(ScoreAdd);
    if (ObjectiveHandler::instance) ObjectiveHandler::instance->EnemyKilled();
  }
  kits::DeathHandler::OnDead(killer);
}
