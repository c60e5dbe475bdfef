/*
 * Spawns copies on a frame counter that is reset only when a spawn is attempted. onStart settles
 * once whether the setup can work, and onUpdate does nothing if it cannot.
 */
#include "game/shooting/Spawner.h"

#include "engine/core/Engine.h"
#include "engine/render/Renderer.h"
#include "game/shooting/Spawning.h"

void Spawner::onStart() {
  if (auto* r = getComponent<engine::Renderer>()) r->setEnabled(false);
  // The order matters: checkSetup rules out a missing template before the second operand reads its
  // tag.
  usable_ = spawning::checkSetup(Objectman != nullptr, enemyCount, "Spawner " + name()) &&
            spawning::checkTag(Objectman->tag(), "Spawner " + name());
}

void Spawner::onUpdate() {
  if (!usable_) return;
  // The frame count runs whether or not a copy is due, so a full field refills at once.
  const int every = timeSpawnMax > 0 ? timeSpawnMax : 10;
  // With every at 10, the counter goes from 0 to 9 over nine frames and the tenth is due.
  const bool due = timeSpawn + 1 >= static_cast<float>(every);
  timeSpawn += 1;
  // The tag search runs only once a copy is due, as the first operand short-circuits it.
  if (!due || static_cast<float>(spawning::countTagged(Objectman->tag())) >= enemyCount) return;
  const engine::vec3 at = transform().position() + spawning::randomOffset(radiun) + engine::vec3(0, 20, 0);
  if (engine::GameObject* copy = Objectman->instantiate(at, engine::quat(1, 0, 0, 0))) {
    const float x = copy->transform().localScale().x;
    // Only x is random; y and z both take the copy's original x scale, so a scale of 1 may become
    // (12, 1, 1).
    copy->transform().setLocalScale(engine::vec3(static_cast<float>(engine::Random::range(5, 20)), x, x));
  }
  timeSpawn = 0;
}
