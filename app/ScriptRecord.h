#pragma once

namespace app {

/// Adds "record FILE" / "record end", which write every touch and key event fed from then on
/// (by a bot, a script or a window) as a script that feeds them again at the same frames, and
/// "feed", the command such a script is made of. With the same --seed and the same start, the
/// recorded script plays the run again exactly.
void addRecordCommands();

}  // namespace app
