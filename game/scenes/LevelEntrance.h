#pragma once
// How a level is entered from outside the menus (the host's --level, the bot, tests): the
// selection screen's level press for that level, then the weapon screen's Play. And the
// check the gameplay scene makes of the values such a press leaves behind.

/// Presses global level `level` (1..50) as its button on the selection screen would (the
/// number, the mode and the position in it from the level data, the level index), then
/// loads "GamePlay_LS6" at once. False, and nothing stored, for a level no mode holds.
bool enterLevelAsPressed(int level);

/// Logs one warning when the values the gameplay scene is built from disagree with each
/// other: the level index is not "CurrentLevel" - 1, or the mode being played is none, or
/// only one of the mode and the level is the archery mode. Returns whether they agree.
bool checkLevelValues();
