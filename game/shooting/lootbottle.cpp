/*
 * Turns its object to face a tagged bottle while targets remain, and registers by name a routine
 * that hides the object.
 */
#include "game/shooting/lootbottle.h"

#include "engine/core/Engine.h"
#include "game/gameplay/ObjectiveHandler.h"

const engine::MethodTable& lootbottle::methods() const {
  static const auto table = engine::MethodTable::of<lootbottle>(
      "lootbottle", [](auto& t) { t.routine("afterhitbottle", &lootbottle::afterhitbottle); });
  return table;
}

void lootbottle::onUpdate() {
  const ObjectiveHandler* objectives = ObjectiveHandler::instance.get();
  if (!objectives || objectives->Enemies == 0) return;
  // Searching again each frame lets the aim pass to another bottle once the current one is gone.
  bootlepos = engine::GameObject::findWithTag("BreakableGlass");
  if (engine::GameObject* bottle = bootlepos.get()) transform().lookAt(bottle->transform().position());
}

engine::Routine lootbottle::afterhitbottle() {
  gameObject().setActive(false);
  co_await engine::WaitForSeconds{1.0f};
}
