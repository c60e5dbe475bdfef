#pragma once
// Command-line options shared by the windowed and the headless host.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace app {

struct HostOptions {
  bool headless = false;
  std::string dataDir;      // empty: the user's data directory
  std::string assetsDir;    // empty: "assets" next to the executable
  std::string profile;      // device-profile file; empty: defaults
  std::string logFile;      // empty: no log file
  std::optional<std::uint32_t> seed;
  double runFor = -1;       // seconds of real time; < 0: until quit (headless: until the script ends)
  double step = 1.0 / 60.0; // headless real step per frame
  std::string script;       // scenario file
  std::string screenshot;   // windowed: PNG written when runFor ends
  std::string frameTimes;   // windowed: one line per frame, its time in milliseconds
  double renderScale = 0;   // windowed: resolution of the 3D view (0.4..1); < 0: adaptive; 0: the player's setting
  std::string startScene;   // empty: build index 0
  int level = 0;            // > 0: enter this global level as its level press does
  std::vector<int> botLevels;  // headless: the bot plays these levels
  double soak = 0;          // headless: > 0: loop through the whole game for this many wall seconds
  bool demo = false;        // the engine demo scene instead of the game
  int width = 1280, height = 720;
  bool fullscreen = false;
  bool verbose = false;     // every log line on the console, not only warnings and errors
  bool version = false;     // print the version and stop
};

/// Parses argv. Returns nullopt and fills `error` on a bad option; `help` is set for --help.
std::optional<HostOptions> parseOptions(const std::vector<std::string>& args, std::string& error, bool& help);
/// The usage text.
const char* usage();

}  // namespace app
