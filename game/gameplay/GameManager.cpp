/*
 * Keeps the tally of enemies shot down, reset at start, with one kill per AddScore call whatever
 * its points. The player's death puts GameUI into Mode 1, which schedules the failure dialog.
 */
#include "game/gameplay/GameManager.h"

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "game/gameplay/GameUI.h"

void GameManager::onStart() {
  Score = 0;
  Killed = 0;
}

void GameManager::AddScore(int score) {
  Score += score;
  Killed += 1;
}

void GameManager::GameOver() {
  // Without a GameUI in the scene nothing happens.
  if (GameUI* ui = engine::findObjectOfType<GameUI>()) ui->Mode = 1;
}

const engine::MethodTable& GameManager::methods() const {
  static const auto table =
      engine::MethodTable::of<GameManager>("GameManager", [](auto& t) { t.call("GameOver", &GameManager::GameOver); });
  return table;
}

void GameManager::describe(nlohmann::json& out) const {
  out["Score"] = Score;
  out["Killed"] = Killed;
}
