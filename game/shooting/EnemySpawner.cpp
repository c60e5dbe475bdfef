/*
 * onStart checks the setup once and draws the first template; onUpdate then makes at most one copy
 * per call and draws the next. The population is counted by tag, so objects this spawner did not
 * make count too.
 */
#include "game/shooting/EnemySpawner.h"

#include "engine/core/Engine.h"
#include "game/shooting/Spawning.h"

void EnemySpawner::onStart() {
  timetemp = static_cast<float>(engine::Time::time());
  indexSpawn = engine::Random::range(0, static_cast<int>(Objectman.size()));
  bool any = false;
  for (const engine::TemplateRef& t : Objectman) any = any || t;
  usable_ = spawning::checkSetup(any, static_cast<float>(enemyCount), "EnemySpawner " + name());
}

void EnemySpawner::onUpdate() {
  if (!Enabled || !usable_) return;
  // The time first: counting the population looks at every tagged object.
  if (engine::Time::time() <= timetemp + timeSpawn) return;
  if (spawning::countTagged(Tag) >= enemyCount) return;
  // The timer restarts only when there is room. At a full count it stays expired, so a freed place
  // is filled on the next update. An empty template slot still uses up its interval.
  timetemp = static_cast<float>(engine::Time::time());
  const engine::TemplateRef& t = Objectman[static_cast<std::size_t>(indexSpawn)];
  if (t)
    if (engine::GameObject* copy = t->instantiate(transform().position() + spawning::randomOffset(radius),
                                                  engine::quat(1, 0, 0, 0)))
      copy->setTag(Tag);
  indexSpawn = engine::Random::range(0, static_cast<int>(Objectman.size()));
}
