#pragma once
// SIGTERM and SIGINT (a desktop's logout, Ctrl+C) end the game as closing its window does:
// the frame under way finishes, the scenes are left and the settings saved, then it quits.

namespace app {

/// Installs the handlers (once per process). A second signal of the same kind, while the
/// first is being handled, ends the process at once, as it would without a handler.
void installQuitSignals();
/// The signal that asked to quit (SIGTERM or SIGINT), or 0.
int quitSignal();
/// Logs a line when a signal asked to quit; true then. The hosts call it once a frame.
bool quitSignalled();

}  // namespace app
