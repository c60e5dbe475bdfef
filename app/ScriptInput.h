#pragma once

namespace app {

/// Adds the script commands that feed input: touch, tap, hold, drag, key, press.
void addInputCommands();

}  // namespace app
