#pragma once
// Fills an area with copies while the player is near: while an object tagged PlayerTag is
// within the spawner's x scale of it (always, when PlayerEnter is off), every TimeSpawn
// seconds it drops a copy of Objectman[indexSpawn] onto the ground under a random point
// inside its scale, until MaxObject of its copies live.

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Template.h"

class EnemySpawner1 : public engine::Component {
 public:
  std::vector<engine::TemplateRef> Objectman;
  float TimeSpawn = 3;
  int MaxObject = 10;
  std::string PlayerTag = "Player";
  /// Spawns only while the player is within range.
  bool PlayerEnter = true;
  float timetemp = 0;
  int indexSpawn = 0;
  /// Its live copies.
  std::vector<engine::Ref<engine::GameObject>> spawnList;
  /// The player is within range this frame.
  bool OnActive = false;
  int ObjectsNumber = 0;

  /// Drops the copies that are gone from spawnList and counts the rest.
  void ObjectExistCheck();
  /// The ground point under `position` (itself when there is no ground).
  engine::vec3 DetectGround(engine::vec3 position) const;

  void onStart() override;
  void onUpdate() override;
  std::string typeName() const override { return "EnemySpawner1"; }

 private:
  bool usable_ = false;
};
