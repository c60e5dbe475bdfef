#include "app/QuitSignals.h"

#include <signal.h>

#include <csignal>
#include <string>

#include "engine/core/Log.h"

namespace app {
namespace {

volatile std::sig_atomic_t received = 0;

void onQuitSignal(int signal) { received = signal; }

}  // namespace

void installQuitSignals() {
  static const bool installed = [] {
    struct sigaction action = {};
    action.sa_handler = onQuitSignal;
    sigemptyset(&action.sa_mask);
    // SA_RESETHAND: the handler runs once; a second Ctrl+C kills a game that hangs on its way out.
    action.sa_flags = SA_RESETHAND | SA_RESTART;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
    return true;
  }();
  (void)installed;
}

int quitSignal() { return received; }

bool quitSignalled() {
  static bool said = false;
  const int signal = received;
  if (signal == 0) return false;
  if (!said) {
    said = true;
    engine::log(std::string("Quit: ") + (signal == SIGTERM ? "SIGTERM" : "SIGINT") +
                " received; saving and quitting");
  }
  return true;
}

}  // namespace app
