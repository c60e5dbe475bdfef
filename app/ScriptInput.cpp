/*
 * Turns script lines into engine input. The commands check their words, feed the current
 * InputSystem (press calls a named button directly instead) and then have the runner wait, so that
 * frames see the events before the script goes on. A command answers with an empty string when it
 * was carried out, or with a message when its words do not fit. Hold and drag outlast their
 * command: they leave callbacks with the runner that finish the gesture on later frames.
 */
#include "app/ScriptInput.h"

#include "app/Parse.h"
#include "app/Script.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Button.h"

namespace app {
namespace {

using engine::InputSystem;

constexpr int kFinger = 1;  // script touches use their own finger, apart from the mouse's

// Reads the words at and at + 1 as X and Y. The size check comes first, so a short command fails
// instead of reading past its words: "tap 10" has 2 words, and at = 1 needs 3.
bool point(const ScriptCommand& c, std::size_t at, engine::vec2& p) {
  return c.words.size() > at + 1 && parseNumber(c.words[at], p.x) && parseNumber(c.words[at + 1], p.y);
}

// Where the script's finger is, for "touch up" and "drag".
engine::vec2 fingerAt{0.0f};

}  // namespace

void addInputCommands() {
  ScriptRunner::addCommand("touch", [](const ScriptCommand& c, ScriptRunner& r) {
    engine::vec2 p{0.0f};
    auto& in = InputSystem::current();
    const std::string what = c.words.size() > 1 ? c.words[1] : "";
    if ((what == "down" || what == "move") && c.words.size() == 4 && point(c, 2, p)) {
      what == "down" ? in.touchDown(kFinger, p) : in.touchMove(kFinger, p);
      fingerAt = p;
    } else if (what == "up" && (c.words.size() == 2 || (c.words.size() == 4 && point(c, 2, p)))) {
      // The finger moves to the given place first, so the release lands there; without X Y it
      // lifts wherever it was.
      if (c.words.size() == 4) in.touchMove(kFinger, p);
      in.touchUp(kFinger);
    } else {
      return std::string("usage: touch down X Y | touch move X Y | touch up [X Y]");
    }
    r.waitFrames(1);  // each touch event gets a frame of its own
    return std::string();
  });
  ScriptRunner::addCommand("tap", [](const ScriptCommand& c, ScriptRunner& r) {
    engine::vec2 p{0.0f};
    if (c.words.size() != 3 || !point(c, 1, p)) return std::string("usage: tap X Y");
    auto& in = InputSystem::current();
    in.touchDown(kFinger, p);
    in.touchUp(kFinger);  // the input system gives the release a frame of its own
    fingerAt = p;
    r.waitFrames(2);
    return std::string();
  });
  ScriptRunner::addCommand("hold", [](const ScriptCommand& c, ScriptRunner& r) {
    engine::vec2 p{0.0f};
    float seconds = 0;
    if (c.words.size() != 4 || !point(c, 1, p) || !parseNumber(c.words[3], seconds) || seconds < 0)
      return std::string("usage: hold X Y SECONDS");
    InputSystem::current().touchDown(kFinger, p);
    fingerAt = p;
    r.waitSeconds(seconds);
    // Runs once the wait is over. It lifts the finger and returns true at once, so it is a single
    // action rather than a real condition.
    r.waitUntil([] {
      InputSystem::current().touchUp(kFinger);
      return true;
    });
    return std::string();
  });
  ScriptRunner::addCommand("drag", [](const ScriptCommand& c, ScriptRunner& r) {
    engine::vec2 a{0.0f}, b{0.0f};
    float seconds = 0;
    if (c.words.size() != 6 || !point(c, 1, a) || !point(c, 3, b) || !parseNumber(c.words[5], seconds) || seconds < 0)
      return std::string("usage: drag X1 Y1 X2 Y2 SECONDS (the finger stays down; touch up lifts it)");
    auto& in = InputSystem::current();
    in.touchDown(kFinger, a);
    const double start = engine::Time::realTime();
    const double length = seconds;
    // One move a frame along the line, ending on the end point.
    r.waitUntil([a, b, start, length] {
      // A drag of 0 seconds jumps straight to the end instead of dividing by zero. Otherwise, 0.5
      // s into a 2 s drag t is 0.25, so from (0, 0) to (100, 40) the finger is at (25, 10).
      const double t = length <= 0 ? 1.0 : std::min(1.0, (engine::Time::realTime() - start) / length);
      fingerAt = a + (b - a) * static_cast<float>(t);
      InputSystem::current().touchMove(kFinger, fingerAt);
      return t >= 1.0;
    });
    return std::string();
  });
  ScriptRunner::addCommand("key", [](const ScriptCommand& c, ScriptRunner& r) {
    if (c.words.size() != 3 || (c.words[1] != "down" && c.words[1] != "up" && c.words[1] != "press"))
      return std::string("usage: key down|up|press NAME");
    const auto key = engine::keyFromName(c.words[2]);
    if (!key) return "unknown key \"" + c.words[2] + "\"";
    auto& in = InputSystem::current();
    // "press" passes both tests, so it sends the down and then the up; "down" and "up" pass one
    // each.
    if (c.words[1] != "up") in.keyDown(*key);
    if (c.words[1] != "down") in.keyUp(*key);
    r.waitFrames(c.words[1] == "press" ? 2 : 1);
    return std::string();
  });
  ScriptRunner::addCommand("press", [](const ScriptCommand& c, ScriptRunner& r) {
    if (c.words.size() != 2) return std::string("usage: press OBJECT_NAME");
    if (std::string why = engine::pressButtonOn(c.words[1]); !why.empty()) return why;
    r.waitFrames(1);
    return std::string();
  });
}

}  // namespace app
