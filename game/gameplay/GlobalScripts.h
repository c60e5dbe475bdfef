#pragma once
// Values of the run that outlive every scene change and are never stored.

/// Class-wide data only: the 0-based index of the level being played.
class GlobalScripts {
 public:
  /// Level index ("CurrentLevel" - 1): picks the objective list and the time slot. 0 at start.
  static int CurrLevelIndex;
};
