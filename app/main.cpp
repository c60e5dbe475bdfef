// shardshot: the game in a window, or headless (--headless) for tests and bots.

#include <iostream>
#include <string>
#include <vector>

#include "app/Bot.h"
#include "app/Host.h"
#include "app/HostOptions.h"
#include "app/Soak.h"
#include "app/WindowHost.h"
#include "engine/platform/Crypto.h"
#include "Version.h"

// Turns the command line into one kind of run and hands that run's result back as the exit code.
// Help is tested before the parse result, so it exits with 0 even if no options came back, while a
// failed parse prints its error and exits with 2.
int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  std::string error;
  bool help = false;
  const auto options = app::parseOptions(args, error, help);
  if (help) {
    std::cout << app::usage();
    return 0;
  }
  if (!options) {
    std::cerr << "shardshot: " << error << "\n" << app::usage();
    return 2;
  }
  if (options->version) {
    std::cout << "shardshot " << SHARDSHOT_VERSION;
    if (*SHARDSHOT_COMMIT) std::cout << " (git " << SHARDSHOT_COMMIT << ")";
    std::cout << "\n";
    return 0;
  }
  engine::startCryptoWithoutErrorTexts();
  // The order of these tests is the precedence: bot levels win over a soak, and both win over the
  // headless switch.
  if (!options->botLevels.empty()) return app::runBot(*options);
  if (options->soak > 0) return app::runSoak(*options);
  return options->headless ? app::runHeadless(*options) : app::runWindowed(*options);
}
