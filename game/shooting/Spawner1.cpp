/*
 * Spawns copies on a game-time interval and sets each one on the ground found below a random
 * point. The interval restarts only when a copy is made, so a full field leaves it expired and a
 * freed place is filled on the next update.
 */
#include "game/shooting/Spawner1.h"

#include "engine/core/Engine.h"
#include "engine/render/Renderer.h"
#include "game/shooting/Spawning.h"

void Spawner1::onStart() {
  timetemp = static_cast<float>(engine::Time::time());
  if (auto* r = getComponent<engine::Renderer>()) r->setEnabled(false);
  usable_ = spawning::checkSetup(Objectman != nullptr, static_cast<float>(enemyCount), "Spawner1 " + name()) &&
            spawning::checkTag(Objectman->tag(), "Spawner1 " + name());
}

std::optional<engine::RaycastHit> Spawner1::PositionOnTerrain(engine::vec3 position) const {
  return spawning::groundUnder(position);
}

engine::vec3 Spawner1::TerrainFloor(engine::vec3 position) const {
  // With position at y 0 and ground at y 5, the copy stands at y 6; with no ground hit it starts
  // at y 101.
  if (auto hit = PositionOnTerrain(position)) return hit->point + engine::vec3(0, 1, 0);
  return position + engine::vec3(0, 101, 0);
}

void Spawner1::onUpdate() {
  if (!usable_) return;
  // The time test comes first, which spares a tag search on the frames in between.
  if (engine::Time::time() <= timetemp + timeSpawn) return;
  if (spawning::countTagged(Objectman->tag()) >= enemyCount) return;
  timetemp = static_cast<float>(engine::Time::time());
  Objectman->instantiate(TerrainFloor(transform().position() + spawning::randomOffset(radiun)), engine::quat(1, 0, 0, 0));
}
