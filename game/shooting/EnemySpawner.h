#pragma once
// Keeps up to enemyCount objects tagged Tag alive near itself: every timeSpawn seconds of
// game time, while fewer exist, a copy of a randomly chosen template of Objectman appears
// within radius units (horizontally), tagged Tag.

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Template.h"

class EnemySpawner : public engine::Component {
 public:
  bool Enabled = true;
  std::vector<engine::TemplateRef> Objectman;
  /// Seconds between copies.
  float timeSpawn = 3;
  int enemyCount = 10;
  int radius = 10;
  std::string Tag = "Enemy";
  std::string Type = "Enemy";
  /// Game time of the last copy (the start at first).
  float timetemp = 0;
  /// The template of the next copy.
  int indexSpawn = 0;

  void onStart() override;
  void onUpdate() override;
  std::string typeName() const override { return "EnemySpawner"; }

 private:
  bool usable_ = false;
};
