#pragma once
// Keeps up to enemyCount objects of its template's tag alive: every timeSpawnMax frames
// (10 when not positive), while fewer exist, a copy appears 20 units above a point within
// radiun units, stretched to a random length of 5..19 along its x axis. Counts frames, not time.

#include "engine/core/Component.h"
#include "engine/core/Template.h"

class Spawner : public engine::Component {
 public:
  engine::TemplateRef Objectman;
  /// Frames since the last copy.
  float timeSpawn = 0;
  int timeSpawnMax = 10;
  float enemyCount = 10;
  int radiun = 10;

  void onStart() override;
  void onUpdate() override;
  std::string typeName() const override { return "Spawner"; }

 private:
  bool usable_ = false;
};
