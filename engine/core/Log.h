#pragma once
// The diagnostic log: one line per call. Every line carries a level: debug (per-frame chatter),
// info (the ordinary line), warning (something was skipped or repaired) and error (something
// failed). The log file and the in-memory list that tests read get every line; the console
// (stderr) shows only lines at or above its threshold, warnings and errors by default. Line
// texts are never decorated with their level: the level travels beside the text.

#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { debug = 0, info = 1, warning = 2, error = 3 };

/// Writes one ordinary (info) line to the diagnostic log.
void log(std::string_view line);
/// Per-frame and other chatter: kept in the file and the list, on the console only when verbose.
void logDebug(std::string_view line);
/// Something was skipped, ignored or repaired; play goes on.
void logWarning(std::string_view line);
/// Something failed.
void logError(std::string_view line);
/// Writes one line at the given level.
void log(LogLevel level, std::string_view line);

class Log {
 public:
  /// Also appends every line to this file (empty path: no file). Returns false when it cannot be opened.
  static bool setFile(const std::string& path);
  /// Turns echoing to stderr on or off (on by default).
  static void setEcho(bool on);
  /// The lowest level echoed to stderr (warning by default; debug shows everything).
  static void setConsoleLevel(LogLevel level);
  static LogLevel consoleLevel();
  /// Every line written since the last clear, oldest first.
  static const std::vector<std::string>& lines();
  /// The level of each line of lines(), index for index.
  static const std::vector<LogLevel>& levels();
  /// The warning and error lines since the last clear, oldest first.
  static std::vector<std::string> problems();
  /// True when some line since the last clear contains the text.
  static bool contains(std::string_view text);
  /// Forgets the in-memory lines (the file and stderr keep theirs).
  static void clear();
};

/// "debug", "info", "warning" or "error".
const char* logLevelName(LogLevel level);

}  // namespace engine
