#pragma once
// A soak: the whole game over and over for a span of wall time. Each round walks the menus,
// enters the next level (1 to 50 in turn) as its press does and lets the bot play it while
// random taps and drags land on the screen and the game is paused and resumed; at the
// result it goes on by Next, Restart or the main menu in turn. It reports the levels
// played, the resident memory after the first pass over all levels and at the end, and
// every warning and error the game logged.

#include "app/HostOptions.h"

namespace app {

/// Runs the soak headless for `options.soak` wall seconds. 0 when no error line was logged, 1
/// otherwise; whether memory stayed flat after the first pass is reported beside.
int runSoak(const HostOptions& options);

}  // namespace app
