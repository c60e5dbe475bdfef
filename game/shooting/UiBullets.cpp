#include "game/shooting/UiBullets.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/ui/Text.h"
#include "game/gameplay/GameManager_LS6.h"
#include "game/gameplay/ObjectiveHandler.h"
#include "game/shooting/AS_Bullet.h"
#include "game/shooting/Gun.h"

namespace {

bool bulletInFlight() {
  for (const AS_Bullet* b : engine::findObjectsOfType<AS_Bullet>())
    if (!b->destroyed) return true;
  return false;
}

}  // namespace

void UiBullets::CountBullets() {
  const Gun* gun = gunScript.get();
  if (!gun) return;
  count = gun->Clip;
  if (engine::Text* t = TotalBulletsText.get()) t->text = std::to_string(count);
}

void UiBullets::onUpdate() {
  if (!gunScript) return;
  CountBullets();
  // Repeats every frame while it holds; the play controller shows its dialog once. The last
  // bullet still flying may yet hit the last target: the gun is out only once it has landed.
  const ObjectiveHandler* objectives = ObjectiveHandler::instance.get();
  if (objectives && objectives->Enemies != 0 && count == 0 && !bulletInFlight())
    if (GameManager_LS6* game = GameManager_LS6::instance.get()) game->OnFail();
}

const engine::MethodTable& UiBullets::methods() const {
  static const auto table = engine::MethodTable::of<UiBullets>(
      "UiBullets", [](auto& t) { t.call("CountBullets", &UiBullets::CountBullets); });
  return table;
}
