#pragma once
// Scenarios for the hosts: a text file of commands, one a line, run between frames.
//
//   # comment
//   wait 1.5                  real seconds      frames 10
//   touch down 640 360        touch move 700 360        touch up
//   tap 640 360               hold 640 360 1.2          drag 640 360 700 300 0.5
//   key down Space            key up Space              key press Escape
//   press PlayButton          (the button on the active object of that name)
//   set Coins 500             print Coins
//   expect "Level started" within 3
//   tree [FILE]               scene GamePlay_LS6        timescale 0.5      quit
//
// Hosts and the game add commands of their own (screenshot, dump adids).

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace app {

struct ScriptCommand {
  int line = 0;
  std::vector<std::string> words;  // words[0] is the command
};

class ScriptRunner {
 public:
  /// A command's handler: returns an error message, or empty when it went well.
  using Handler = std::function<std::string(const ScriptCommand&, ScriptRunner&)>;

  /// Reads a script file; nullopt with `error` set when it cannot be read or has an unknown command.
  static std::optional<ScriptRunner> fromFile(const std::string& path, std::string& error);
  /// A script from text (tests).
  static std::optional<ScriptRunner> fromText(const std::string& text, std::string& error);

  /// Commands every host has; the names of the others must be added before loading (addCommand).
  static void addCommand(std::string name, Handler handler);
  static bool hasCommand(const std::string& name);

  /// Runs commands until one waits; call before every frame. False once the script has ended.
  bool beforeFrame();
  bool failed() const { return !failure_.empty(); }
  const std::string& failure() const { return failure_; }

  // [SECTION] For handlers
  /// The current command waits this many real seconds (host time) before the next runs.
  void waitSeconds(double seconds);
  void waitFrames(int frames);
  /// The next command runs once `done` returns true; with a timeout, the script fails with `message` after it.
  void waitUntil(std::function<bool()> done, double timeoutSeconds = -1, std::string message = {});
  void requestEnd() { ended_ = true; }
  /// Log lines before this index were looked at by an earlier expectation.
  std::size_t logCursor = 0;

 private:
  static std::map<std::string, Handler>& commands();
  static void addBuiltins();

  std::vector<ScriptCommand> lines_;
  std::size_t next_ = 0;
  std::string failure_;
  bool ended_ = false;
  double waitUntilTime_ = -1;
  std::uint64_t waitUntilFrame_ = 0;
  std::function<bool()> condition_;
  double conditionDeadline_ = -1;
  std::string conditionMessage_;
  int conditionLine_ = 0;
};

/// Splits a line into words; "double quotes" keep spaces, \" and \\ escape. '#' starts a comment.
std::vector<std::string> splitWords(const std::string& line);

}  // namespace app
