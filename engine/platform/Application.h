#pragma once
// The application around the game: opening links, quitting.

#include <functional>
#include <string>
#include <vector>

namespace engine {

struct Application {
  /// Opens a link with the desktop's opener (never through a shell). Links that are not
  /// http(s), market or mailto are refused with a log line. Every opened link is also
  /// recorded, for tests and scripted runs.
  static void openLink(const std::string& url);
  /// Links opened so far.
  static const std::vector<std::string>& openedLinks();
  static void clearOpenedLinks();
  /// Sets what actually opens a link (the windowed host hands it to the desktop);
  /// headless hosts only record.
  static void setLinkOpener(std::function<void(const std::string&)> opener);
  /// Starts the desktop's opener program for a link, without a shell; false when it could not start.
  static bool spawnDesktopOpener(const std::string& url);
  /// Asks the host to quit after this frame, in order (settings are saved).
  static void quit();
};

}  // namespace engine
