/*
 * Replays a level press on the live selection screen. Both components are looked up before the
 * first call, so a press without the screen stores nothing.
 */
#include "game/menus/LevelPress.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/menus/MissionOneSelection_LS6.h"
#include "game/menus/ModeWiseLvlSelection.h"

bool pressLevelButton(int mode, int position, int globalLevel) {
  MissionOneSelection_LS6* mission = MissionOneSelection_LS6::instnce.get();
  auto* modes = engine::findObjectOfType<ModeWiseLvlSelection>();
  if (!mission || !modes) {
    engine::logWarning("pressLevelButton: the selection screen \"Mission_LS6\" is not loaded; level " +
                       std::to_string(globalLevel) + " not entered");
    return false;
  }
  modes->SelectMode(mode - 1);
  // The index counts from 0 and the level text from 1: level 13 passes 12 here and "13" to
  // ChangeScene.
  mission->setGlobalIndex(globalLevel - 1);
  mission->ChangeScene(std::to_string(globalLevel));
  modes->SelectLvl(position);
  return true;
}
