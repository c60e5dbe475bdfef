#pragma once
// The flight mode's kill tally: points and count of the enemies the player has shot down,
// and the player's death handed on to the flight display.

#include "engine/core/Component.h"

class GameManager : public engine::Component {
 public:
  /// Points of the enemies killed.
  int Score = 0;
  /// Enemies killed.
  int Killed = 0;

  /// An enemy worth `score` was killed by the player.
  void AddScore(int score);
  /// The player's aircraft is destroyed: the scene's GameUI goes into its dead mode.
  void GameOver();

  void onStart() override;
  const engine::MethodTable& methods() const override;
  std::string typeName() const override { return "GameManager"; }
  void describe(nlohmann::json& out) const override;
};
