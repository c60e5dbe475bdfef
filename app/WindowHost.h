#pragma once
// The windowed host: an SDL2 window with an OpenGL 3.3 core context running the frame
// loop on the real clock, with the OpenGL renderer and OpenAL sound.

#include "app/HostOptions.h"

namespace app {

/// Opens the window and runs until the game quits, the window closes or --run-for passes.
/// Returns the exit status: 0, 1 for a failed script, 2 for bad input, 3 when no window or GL 3.3.
int runWindowed(const HostOptions& options);
/// Adds the "screenshot FILE" script command (headless it logs that there is no picture).
void addWindowCommands();

}  // namespace app
