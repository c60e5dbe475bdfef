#pragma once
// Where the game keeps its files: the user's data directory (settings, caches, logs)
// and the read-only assets directory.

#include <string>

namespace engine {

struct Paths {
  /// The application's folder name under the user's data directory (the host sets it).
  static void setApplicationName(std::string name);
  static const std::string& applicationName();
  /// The persistent data directory: the one set, else $XDG_DATA_HOME/<name>, else
  /// ~/.local/share/<name>. Made on first use.
  static std::string dataDir();
  static void setDataDir(std::string dir);
  /// The read-only assets directory: the one set, else "assets" next to the executable,
  /// else the source tree's assets.
  static std::string assetsDir();
  static void setAssetsDir(std::string dir);
  /// The folder of the running executable ("" when it cannot be told).
  static std::string executableDir();
  /// Makes a directory and its parents; false when it cannot.
  static bool makeDirs(const std::string& dir);
  /// Reads a whole file; false (and `out` empty) when it cannot.
  static bool readFile(const std::string& path, std::string& out);
  /// As readFile, and says why it could not: `error` is 0 on success, else the errno of the
  /// failure (ENOENT: there is no such file).
  static bool readFile(const std::string& path, std::string& out, int& error);
  /// Writes a file atomically and durably: a new file, flushed and synced, renamed over the old one.
  static bool writeFileAtomic(const std::string& path, const std::string& content);
};

}  // namespace engine
