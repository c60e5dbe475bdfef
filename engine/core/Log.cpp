/*
 * Sends every log call through one function that writes the line to stderr, to an optional file
 * and to an in-memory list. The level threshold and the echo switch affect stderr alone. All state
 * sits in one LogState, where lines and levels are parallel vectors that must grow, shrink and
 * clear together.
 */
#include "engine/core/Log.h"

#include <cstdio>
#include <fstream>

namespace engine {
namespace {

struct LogState {
  bool echo = true;
  LogLevel consoleLevel = LogLevel::warning;
  std::ofstream file;
  std::vector<std::string> lines;
  std::vector<LogLevel> levels;
};

LogState& state() {
  // Built on the first call, so logging already works while other static objects are being
  // constructed.
  static LogState s;
  return s;
}

// The in-memory list is for tests and scripted runs; bound it so a long run cannot grow without end.
constexpr std::size_t kMaxMemoryLines = 200000;

}  // namespace

void log(LogLevel level, std::string_view line) {
  LogState& s = state();
  if (s.echo && level >= s.consoleLevel) {
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fputc('\n', stderr);
  }
  if (s.file.is_open()) {
    s.file << line << '\n';
    // Flushed per line, so the file is current even if the process dies right after.
    s.file.flush();
  }
  if (s.lines.size() >= kMaxMemoryLines) {
    // At 200000 lines the oldest 100000 go at once; the costly shift then recurs only after
    // another 100000 lines.
    s.lines.erase(s.lines.begin(), s.lines.begin() + kMaxMemoryLines / 2);
    s.levels.erase(s.levels.begin(), s.levels.begin() + kMaxMemoryLines / 2);
  }
  s.lines.emplace_back(line);
  s.levels.push_back(level);
}

void log(std::string_view line) { log(LogLevel::info, line); }
void logDebug(std::string_view line) { log(LogLevel::debug, line); }
void logWarning(std::string_view line) { log(LogLevel::warning, line); }
void logError(std::string_view line) { log(LogLevel::error, line); }

const char* logLevelName(LogLevel level) {
  switch (level) {
    case LogLevel::debug: return "debug";
    case LogLevel::info: return "info";
    case LogLevel::warning: return "warning";
    case LogLevel::error: return "error";
  }
  return "info";
}

bool Log::setFile(const std::string& path) {
  LogState& s = state();
  // The old file is closed first, so an empty path just stops file logging, and a failed open
  // leaves no file in use.
  if (s.file.is_open()) s.file.close();
  if (path.empty()) return true;
  s.file.open(path, std::ios::app);
  return s.file.is_open();
}

void Log::setEcho(bool on) { state().echo = on; }

void Log::setConsoleLevel(LogLevel level) { state().consoleLevel = level; }

LogLevel Log::consoleLevel() { return state().consoleLevel; }

// This is a live reference: later log calls and clear() change it, so copy it to keep a snapshot.
const std::vector<std::string>& Log::lines() { return state().lines; }

const std::vector<LogLevel>& Log::levels() { return state().levels; }

std::vector<std::string> Log::problems() {
  const LogState& s = state();
  std::vector<std::string> out;
  for (std::size_t i = 0; i < s.lines.size(); ++i)
    if (s.levels[i] >= LogLevel::warning) out.push_back(s.lines[i]);
  return out;
}

bool Log::contains(std::string_view text) {
  for (const auto& l : state().lines)
    if (l.find(text) != std::string::npos) return true;
  return false;
}

void Log::clear() {
  state().lines.clear();
  state().levels.clear();
}

}  // namespace engine
