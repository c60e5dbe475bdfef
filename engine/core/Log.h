#pragma once
// The diagnostic log: one line per call, no levels. Lines go to stderr, to an optional
// file, and to an in-memory list that tests read.

#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// Writes one line to the diagnostic log.
void log(std::string_view line);

class Log {
 public:
  /// Also appends every line to this file (empty path: no file). Returns false when it cannot be opened.
  static bool setFile(const std::string& path);
  /// Turns echoing to stderr on or off (on by default).
  static void setEcho(bool on);
  /// Every line written since the last clear, oldest first.
  static const std::vector<std::string>& lines();
  /// True when some line since the last clear contains the text.
  static bool contains(std::string_view text);
  /// Forgets the in-memory lines (the file and stderr keep theirs).
  static void clear();
};

}  // namespace engine
