/*
 * Activity, population and timer are checked in turn before a copy is made. The population is the
 * spawner's own spawnList, so like objects from elsewhere do not count towards MaxObject. The
 * object's scale serves as the size of the area: x sets the player's range, x and z the spread of
 * the copies.
 */
#include "game/shooting/EnemySpawner1.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "engine/core/Engine.h"
#include "engine/physics/Physics.h"
#include "game/shooting/Spawning.h"

void EnemySpawner1::onStart() {
  timetemp = static_cast<float>(engine::Time::time());
  indexSpawn = engine::Random::range(0, static_cast<int>(Objectman.size()));
  bool any = false;
  for (const engine::TemplateRef& t : Objectman) any = any || t;
  usable_ = spawning::checkSetup(any, static_cast<float>(MaxObject), "EnemySpawner1 " + name());
}

void EnemySpawner1::ObjectExistCheck() {
  // A reference turns empty once its object is gone. This must run before the limit is tested, or
  // dead copies would keep blocking new ones.
  std::erase_if(spawnList, [](const engine::Ref<engine::GameObject>& o) { return !o; });
  ObjectsNumber = static_cast<int>(spawnList.size());
}

engine::vec3 EnemySpawner1::DetectGround(engine::vec3 position) const {
  if (auto hit = spawning::groundUnder(position)) return hit->point;
  return position;
}

void EnemySpawner1::onUpdate() {
  const engine::vec3 at = transform().position();
  const engine::vec3 scale = transform().lossyScale();
  // With PlayerEnter off this is already true and the search for players is skipped.
  OnActive = !PlayerEnter;
  if (PlayerEnter)
    for (engine::GameObject* p : engine::GameObject::findGameObjectsWithTag(PlayerTag))
      if (glm::distance(p->transform().position(), at) <= scale.x) OnActive = true;
  if (!OnActive || !usable_) return;
  ObjectExistCheck();
  if (ObjectsNumber >= MaxObject || engine::Time::time() <= timetemp + TimeSpawn) return;
  timetemp = static_cast<float>(engine::Time::time());
  // An x scale of 20 spreads copies from -10 to 10 along x, while players count up to 20 units
  // away.
  const engine::vec3 offset(engine::Random::range(-0.5f, 0.5f) * scale.x, 0, engine::Random::range(-0.5f, 0.5f) * scale.z);
  if (const engine::TemplateRef& t = Objectman[static_cast<std::size_t>(indexSpawn)])
    if (engine::GameObject* copy = t->instantiate(DetectGround(at + offset), engine::quat(1, 0, 0, 0)))
      spawnList.emplace_back(copy);
  indexSpawn = engine::Random::range(0, static_cast<int>(Objectman.size()));
}
