#pragma once
// What a player does on the selection screen to play a level, as one call: choose the
// level's mode, then press its level button, which runs the three operations it is bound
// to, in their order. Scripts, tests and the host's level option enter a level through it,
// so they store exactly what the screen stores.

/// On the loaded selection screen ("Mission_LS6", started): ModeWiseLvlSelection::SelectMode(mode - 1),
/// then the level button's bound operations MissionOneSelection_LS6::setGlobalIndex(globalLevel - 1),
/// ChangeScene(globalLevel as decimal text) and ModeWiseLvlSelection::SelectLvl(position).
/// `mode` is 1..8, `position` the button's 0-based place in the mode's panel, `globalLevel` 1..50.
/// The lock state is not consulted. The change to "GunSelection" takes effect at the end of the
/// frame. Returns false, with a log line, when the selection screen is not loaded.
bool pressLevelButton(int mode, int position, int globalLevel);
