#include "game/shooting/UiBullets.h"

#include <string>

#include "engine/ui/Text.h"
#include "game/gameplay/GameManager_LS6.h"
#include "game/gameplay/ObjectiveHandler.h"
#include "game/shooting/Gun.h"

void UiBullets::CountBullets() {
  const Gun* gun = gunScript.get();
  if (!gun) return;
  count = gun->Clip;
  if (engine::Text* t = TotalBulletsText.get()) t->text = std::to_string(count);
}

void UiBullets::onUpdate() {
  if (!gunScript) return;
  CountBullets();
  // Repeats every frame while it holds; the play controller shows its dialog once.
  const ObjectiveHandler* objectives = ObjectiveHandler::instance.get();
  if (objectives && objectives->Enemies != 0 && count == 0)
    if (GameManager_LS6* game = GameManager_LS6::instance.get()) game->OnFail();
}

const engine::MethodTable& UiBullets::methods() const {
  static const auto table = engine::MethodTable::of<UiBullets>(
      "UiBullets", [](auto& t) { t.call("CountBullets", &UiBullets::CountBullets); });
  return table;
}
