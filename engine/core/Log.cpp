#include "engine/core/Log.h"

#include <cstdio>
#include <fstream>
#include <iostream>

namespace engine {
namespace {

struct LogState {
  bool echo = true;
  std::ofstream file;
  std::vector<std::string> lines;
};

LogState& state() {
  static LogState s;
  return s;
}

// The in-memory list is for tests and scripted runs; bound it so a long run cannot grow without end.
constexpr std::size_t kMaxMemoryLines = 200000;

}  // namespace

void log(std::string_view line) {
  LogState& s = state();
  if (s.echo) {
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fputc('\n', stderr);
  }
  if (s.file.is_open()) {
    s.file << line << '\n';
    s.file.flush();
  }
  if (s.lines.size() >= kMaxMemoryLines) s.lines.erase(s.lines.begin(), s.lines.begin() + kMaxMemoryLines / 2);
  s.lines.emplace_back(line);
}

bool Log::setFile(const std::string& path) {
  LogState& s = state();
  if (s.file.is_open()) s.file.close();
  if (path.empty()) return true;
  s.file.open(path, std::ios::app);
  return s.file.is_open();
}

void Log::setEcho(bool on) { state().echo = on; }

const std::vector<std::string>& Log::lines() { return state().lines; }

bool Log::contains(std::string_view text) {
  for (const auto& l : state().lines)
    if (l.find(text) != std::string::npos) return true;
  return false;
}

void Log::clear() { state().lines.clear(); }

}  // namespace engine
