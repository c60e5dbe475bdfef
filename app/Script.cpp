/*
 * Parses scenario text into commands and runs them between engine frames. Handlers live in one
 * table shared by all runners; fromText checks each command name against it, so hosts must
 * register theirs before a script is loaded. beforeFrame then runs handlers one after another
 * until one sets a wait, and on later calls tests that wait before going on. A handler's non-empty
 * result, or a condition that times out, becomes the failure text and ends the script.
 */
#include "app/Script.h"

#include "app/Parse.h"

#include <charconv>
#include <fstream>
#include <iostream>
#include <sstream>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/Settings.h"

namespace app {
namespace {

using engine::Engine;

// A count or a duration: a number that is not negative.
bool number(const std::string& s, double& out) { return parseNumber(s, out) && out >= 0; }

// The count n includes the command itself, so "set KEY VALUE" is 3.
std::string needWords(const ScriptCommand& c, std::size_t n, const char* form) {
  return c.words.size() == n ? std::string() : std::string("usage: ") + form;
}

double now() { return Engine::current().clock().realTime; }
std::uint64_t frame() { return Engine::current().clock().frame; }

}  // namespace

std::vector<std::string> splitWords(const std::string& line) {
  std::vector<std::string> words;
  std::string cur;
  // inWord is kept apart from cur being empty so that a quoted "" still yields a word.
  bool inWord = false, quoted = false;
  for (std::size_t i = 0; i < line.size(); ++i) {
    const char ch = line[i];
    if (quoted) {
      // The backslash escapes only inside quotes, and whatever character follows it is taken
      // literally.
      if (ch == '\\' && i + 1 < line.size()) {
        cur += line[++i];
      } else if (ch == '"') {
        quoted = false;
      } else {
        cur += ch;
      }
      continue;
    }
    // Outside quotes a '#' ends the line even in the middle of a word: a#b gives just "a".
    if (ch == '#') break;
    if (ch == '"') {
      quoted = inWord = true;
    } else if (ch == ' ' || ch == '\t' || ch == '\r') {
      if (inWord) words.push_back(std::move(cur));
      // The string may have been moved from, so it is cleared to a known state before the next
      // word.
      cur.clear();
      inWord = false;
    } else {
      cur += ch;
      inWord = true;
    }
  }
  if (inWord) words.push_back(std::move(cur));
  return words;
}

// A function-local static, so the table exists by the time of the first registration, whenever
// that happens.
std::map<std::string, ScriptRunner::Handler>& ScriptRunner::commands() {
  static std::map<std::string, Handler> table;
  return table;
}

// Registering a name again replaces its earlier handler. The built-ins are added at the first load
// or lookup, so they replace a host command of the same name registered before that.
void ScriptRunner::addCommand(std::string name, Handler handler) { commands()[std::move(name)] = std::move(handler); }

bool ScriptRunner::hasCommand(const std::string& name) {
  addBuiltins();
  return commands().count(name) > 0;
}

std::optional<ScriptRunner> ScriptRunner::fromFile(const std::string& path, std::string& error) {
  std::ifstream in(path);
  if (!in) {
    error = "cannot read the script \"" + path + "\"";
    return std::nullopt;
  }
  std::stringstream ss;
  ss << in.rdbuf();
  auto r = fromText(ss.str(), error);
  if (!r) error = path + ": " + error;
  return r;
}

std::optional<ScriptRunner> ScriptRunner::fromText(const std::string& text, std::string& error) {
  addBuiltins();
  ScriptRunner r;
  std::istringstream in(text);
  std::string line;
  // Blank and comment lines are counted though not stored, so that messages give the line as seen
  // in the file.
  for (int n = 1; std::getline(in, line); ++n) {
    ScriptCommand c{n, splitWords(line)};
    if (c.words.empty()) continue;
    if (!commands().count(c.words[0])) {
      error = "line " + std::to_string(n) + ": unknown command \"" + c.words[0] + "\"";
      return std::nullopt;
    }
    r.lines_.push_back(std::move(c));
  }
  return r;
}

void ScriptRunner::waitSeconds(double seconds) { waitUntilTime_ = now() + seconds; }
// With the counter at 100, "frames 10" sets the target 110, and the next command runs in the
// beforeFrame call that finds the counter there.
void ScriptRunner::waitFrames(int frames) { waitUntilFrame_ = frame() + static_cast<std::uint64_t>(frames); }

void ScriptRunner::waitUntil(std::function<bool()> done, double timeoutSeconds, std::string message) {
  condition_ = std::move(done);
  // A negative timeout is stored as -1, which beforeFrame reads as no deadline.
  conditionDeadline_ = timeoutSeconds < 0 ? -1 : now() + timeoutSeconds;
  conditionMessage_ = std::move(message);
}

bool ScriptRunner::beforeFrame() {
  if (ended_ || failed()) return false;
  // A pending wait: the time, the frame count or a condition.
  if (waitUntilTime_ >= 0) {
    if (now() + 1e-9 < waitUntilTime_) return true;
    waitUntilTime_ = -1;
  }
  if (waitUntilFrame_ > 0) {
    if (frame() < waitUntilFrame_) return true;
    waitUntilFrame_ = 0;
  }
  if (condition_) {
    if (!condition_()) {
      // The deadline is looked at only after the condition has failed, so a condition that comes
      // true on the last frame still passes.
      if (conditionDeadline_ >= 0 && now() + 1e-9 >= conditionDeadline_) {
        failure_ = "line " + std::to_string(conditionLine_) + ": " + conditionMessage_;
        return false;
      }
      return true;
    }
    condition_ = nullptr;
  }
  while (next_ < lines_.size()) {
    // next_ moves on before the handler runs, so a command that waits is not run again when the
    // wait is over.
    const ScriptCommand& c = lines_[next_++];
    conditionLine_ = c.line;
    const std::string err = commands()[c.words[0]](c, *this);
    if (!err.empty()) {
      failure_ = "line " + std::to_string(c.line) + " (" + c.words[0] + "): " + err;
      return false;
    }
    if (ended_) return false;
    // Even "wait 0" stops here and lets a frame run, because its target time is not negative.
    if (waitUntilTime_ >= 0 || waitUntilFrame_ > 0 || condition_) return true;
  }
  // Reached when no command is left and none is waiting. runHeadless then stops without another
  // frame, so a script that wants its last action played out has to end with a wait.
  return false;
}

void ScriptRunner::addBuiltins() {
  static bool added = false;
  if (added) return;
  added = true;
  addCommand("wait", [](const ScriptCommand& c, ScriptRunner& r) {
    double s = 0;
    if (c.words.size() != 2 || !number(c.words[1], s)) return std::string("usage: wait SECONDS");
    r.waitSeconds(s);
    return std::string();
  });
  addCommand("frames", [](const ScriptCommand& c, ScriptRunner& r) {
    double n = 0;
    if (c.words.size() != 2 || !number(c.words[1], n)) return std::string("usage: frames COUNT");
    r.waitFrames(static_cast<int>(n));
    return std::string();
  });
  addCommand("set", [](const ScriptCommand& c, ScriptRunner&) {
    if (auto e = needWords(c, 3, "set KEY VALUE"); !e.empty()) return e;
    long long v = 0;
    const auto& s = c.words[2];
    const auto res = std::from_chars(s.data(), s.data() + s.size(), v);
    // Parsed wider than it is stored: 3000000000 is read correctly and then refused, instead of
    // being cut down to 32 bits.
    if (res.ec != std::errc() || res.ptr != s.data() + s.size() || v < INT32_MIN || v > INT32_MAX)
      return std::string("the value must be a 32-bit integer, not \"" + s + "\"");
    engine::Settings::setInt(c.words[1], static_cast<std::int32_t>(v));
    return std::string();
  });
  addCommand("print", [](const ScriptCommand& c, ScriptRunner&) {
    if (auto e = needWords(c, 2, "print KEY"); !e.empty()) return e;
    const bool has = engine::Settings::hasKey(c.words[1]);
    std::cout << c.words[1] << " = " << (has ? std::to_string(engine::Settings::getInt(c.words[1])) : "(unset)")
              << std::endl;
    return std::string();
  });
  addCommand("expect", [](const ScriptCommand& c, ScriptRunner& r) {
    double within = 0;
    if (!(c.words.size() == 2 || (c.words.size() == 4 && c.words[2] == "within" && number(c.words[3], within))))
      return std::string("usage: expect \"TEXT\" [within SECONDS]");
    // Each expectation looks at the lines logged since the previous one matched.
    const std::string text = c.words[1];
    auto seen = [text, &cursor = r.logCursor] {
      const auto& lines = engine::Log::lines();
      if (cursor > lines.size()) cursor = 0;  // the log was cleared or trimmed
      for (std::size_t i = cursor; i < lines.size(); ++i)
        if (lines[i].find(text) != std::string::npos) {
          cursor = i + 1;
          return true;
        }
      return false;
    };
    // Lines already logged count, so the text may have appeared before this command ran.
    if (seen()) return std::string();
    if (within <= 0) return "no log line contains \"" + text + "\"";
    r.waitUntil(seen, within, "no log line contained \"" + text + "\" within " + c.words[3] + " s");
    return std::string();
  });
  addCommand("scene", [](const ScriptCommand& c, ScriptRunner&) {
    if (auto e = needWords(c, 2, "scene NAME"); !e.empty()) return e;
    // Checked before loading, so that a mistyped name fails the script with a clear message.
    if (engine::Scenes().buildIndexOf(c.words[1]) < 0) return "no scene \"" + c.words[1] + "\" in the build";
    engine::Scenes().load(c.words[1]);
    return std::string();
  });
  addCommand("timescale", [](const ScriptCommand& c, ScriptRunner&) {
    double f = 0;
    if (c.words.size() != 2 || !number(c.words[1], f)) return std::string("usage: timescale FACTOR");
    engine::Time::setTimeScale(static_cast<float>(f));
    return std::string();
  });
  addCommand("quit", [](const ScriptCommand&, ScriptRunner& r) {
    r.requestEnd();
    return std::string();
  });
}

}  // namespace app
