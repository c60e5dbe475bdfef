#pragma once
// Keeps up to enemyCount objects of its template's tag alive: every timeSpawn seconds of
// game time, while fewer exist, a copy appears over a point within radiun units, dropped
// onto the ground beneath (1 unit above it).

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Template.h"
#include "engine/physics/Physics.h"

class Spawner1 : public engine::Component {
 public:
  engine::TemplateRef Objectman;
  /// Game time of the last copy (the start at first).
  float timetemp = 0;
  float timeSpawn = 3;
  int enemyCount = 10;
  int radiun = 10;

  /// Where a copy over `position` stands: 1 unit above the ground under it; 101 units above
  /// `position` when there is no ground.
  engine::vec3 TerrainFloor(engine::vec3 position) const;
  /// The ground under `position` (from 100 units above it), if any.
  std::optional<engine::RaycastHit> PositionOnTerrain(engine::vec3 position) const;

  void onStart() override;
  void onUpdate() override;
  std::string typeName() const override { return "Spawner1"; }

 private:
  bool usable_ = false;
};
