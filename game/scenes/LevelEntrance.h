#pragma once
// How a level is entered from outside the menus (the host's --level, the bot, tests): the
// selection screen's level press for that level, then the weapon screen's Play. And the
// check the gameplay scene makes of the values such a press leaves behind.

/// Enters global level `level` (1..50) through the selection screen: loads "Mission_LS6" and
/// runs one frame of no time (its start), chooses the level's mode and presses its button
/// (pressLevelButton, with the mode and position from the level data), then loads
/// "GamePlay_LS6" at once. Call it between frames. False, and nothing stored, for a level
/// no mode holds.
bool enterLevelAsPressed(int level);

/// Logs one warning when the values the gameplay scene is built from disagree with each
/// other: the level index is not "CurrentLevel" - 1, or the mode being played is none, or
/// only one of the mode and the level is the archery mode. Returns whether they agree.
bool checkLevelValues();
