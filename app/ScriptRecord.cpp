/*
 * Writes fed input out as script lines and feeds such lines back in. While a recording runs, the
 * InputSystem's onFed hook hands each event to Recording, which puts a frame gap before it where
 * frames have passed; the feed command parses the same words and calls the matching InputSystem
 * method. Both sides share one text format and one frame counter, so a change to the wording or
 * the counting on one side needs the same change on the other.
 */
#include "app/ScriptRecord.h"

#include <cstdio>
#include <fstream>
#include <memory>

#include "app/Parse.h"
#include "app/Script.h"
#include "engine/core/Engine.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/Physics.h"

namespace app {
namespace {

using engine::InputSystem;

std::uint64_t frameNow() { return engine::Engine::current().clock().frame; }

/// A float written so that reading it back gives the same float.
std::string exact(float v) {
  char buffer[32];
  // Nine significant digits are enough to tell any two floats apart: 0.1f is written as
  // 0.100000001.
  std::snprintf(buffer, sizeof buffer, "%.9g", static_cast<double>(v));
  return buffer;
}

struct Recording {
  std::ofstream out;
  std::uint64_t lastFrame = 0;
  bool started = false;

  void write(const InputSystem::Fed& e) {
    using Kind = InputSystem::Fed::Kind;
    // Events of one frame share a single gap line, and the first event writes one even when the
    // gap is 0. With a recording started at frame 100 and events at 103, 103 and 110, the file
    // gets "feed frames 3", two events, "feed frames 7" and the third event.
    if (const std::uint64_t f = frameNow(); f > lastFrame || !started) {
      out << "feed frames " << f - lastFrame << "\n";
      lastFrame = f;
      started = true;
    }
    const std::string id = std::to_string(e.id);
    switch (e.kind) {
      case Kind::TouchDown: out << "feed touch down " << id << " " << exact(e.pixel.x) << " " << exact(e.pixel.y); break;
      case Kind::TouchMove: out << "feed touch move " << id << " " << exact(e.pixel.x) << " " << exact(e.pixel.y); break;
      case Kind::TouchUp: out << "feed touch up " << id; break;
      case Kind::TouchCancel: out << "feed touch cancel " << id; break;
      case Kind::KeyDown: out << "feed key down " << engine::keyName(static_cast<engine::Key>(e.id)); break;
      case Kind::KeyUp: out << "feed key up " << engine::keyName(static_cast<engine::Key>(e.id)); break;
    }
    out << "\n";
  }
};

std::shared_ptr<Recording> recording;

bool toFinger(const std::string& word, int& finger) {
  double v = 0;
  // Takes whole numbers from 0 to 31; 2.5 becomes 2 in the cast, differs from v and is refused.
  if (!parseNumber(word, v) || v < 0 || v > 31 || v != static_cast<int>(v)) return false;
  finger = static_cast<int>(v);
  return true;
}

}  // namespace

void addRecordCommands() {
  ScriptRunner::addCommand("record", [](const ScriptCommand& c, ScriptRunner&) {
    if (c.words.size() == 2 && c.words[1] == "end") {
      // The hook holds a reference to the recording too, so both have to go before the stream is
      // destroyed and the file closed.
      InputSystem::current().onFed = nullptr;
      recording.reset();
      return std::string();
    }
    if (c.words.size() != 2) return std::string("usage: record FILE | record end");
    auto r = std::make_shared<Recording>();
    r->out.open(c.words[1]);
    // A file that cannot be opened leaves a recording already running as it was, since nothing
    // shared has changed yet.
    if (!r->out) return "cannot write \"" + c.words[1] + "\"";
    r->lastFrame = frameNow();
    recording = r;
    InputSystem::current().onFed = [r](const InputSystem::Fed& e) { r->write(e); };
    return std::string();
  });
  // Feeds one event before this frame, as a host does, without waiting: a recorded run's
  // events of one frame follow each other, and "feed frames N" moves on N frames. The player
  // recorded looked at the world before each frame, which brings the physics world up to date
  // with the transforms; the frames fed do the same, or the run would not repeat exactly.
  ScriptRunner::addCommand("feed", [](const ScriptCommand& c, ScriptRunner& r) {
    auto& in = InputSystem::current();
    const std::size_t n = c.words.size();
    if (n == 3 && c.words[1] == "frames") {
      double count = 0;
      if (!parseNumber(c.words[2], count) || count < 0 || count != static_cast<std::uint64_t>(count))
        return std::string("usage: feed frames COUNT");
      engine::Physics::syncTransforms();
      // A count of 0 brings physics up to date but does not wait. Otherwise the target is fixed
      // now: at frame 100 a count of 3 waits for frame 103.
      if (count > 0)
        r.waitUntil([until = frameNow() + static_cast<std::uint64_t>(count)] {
          engine::Physics::syncTransforms();
          return frameNow() >= until;
        });
      return std::string();
    }
    const std::string what = n > 2 ? c.words[1] + " " + c.words[2] : "";
    int finger = 0;
    engine::vec2 p{0.0f};
    if ((what == "touch down" || what == "touch move") && n == 6 && toFinger(c.words[3], finger) &&
        parseNumber(c.words[4], p.x) && parseNumber(c.words[5], p.y)) {
      what == "touch down" ? in.touchDown(finger, p) : in.touchMove(finger, p);
    } else if ((what == "touch up" || what == "touch cancel") && n == 4 && toFinger(c.words[3], finger)) {
      what == "touch up" ? in.touchUp(finger) : in.touchCancel(finger);
    } else if ((what == "key down" || what == "key up") && n == 4) {
      const auto key = engine::keyFromName(c.words[3]);
      if (!key) return "unknown key \"" + c.words[3] + "\"";
      what == "key down" ? in.keyDown(*key) : in.keyUp(*key);
    } else {
      return std::string(
          "usage: feed frames COUNT | feed touch down|move FINGER X Y | feed touch up|cancel FINGER | "
          "feed key down|up NAME");
    }
    return std::string();
  });
}

}  // namespace app
