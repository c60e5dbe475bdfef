#pragma once
// Headless test harness: an engine of its own, scenes built by functions, frames stepped
// at a fixed real step, and the diagnostic log to read.

#include <functional>
#include <string>
#include <string_view>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/Key.h"

namespace testkit {

class Harness {
 public:
  /// A fresh engine; the log's memory is cleared and its echo to stderr turned off.
  explicit Harness(double step = 1.0 / 60.0);
  ~Harness();

  engine::Engine& engine() { return engine_; }
  /// Registers a scene at the next build index.
  void addScene(std::string name, engine::SceneBuilder builder);
  /// Loads a registered scene at once.
  void load(std::string_view name);
  /// Runs `frames` frames of the fixed real step.
  void step(int frames = 1);
  /// Runs frames until `seconds` of real time have passed.
  void stepSeconds(double seconds);
  /// Runs frames until the condition holds or `maxSeconds` of real time have passed; returns whether it held.
  bool stepUntil(const std::function<bool()>& condition, double maxSeconds);
  double frameStep() const { return step_; }

  // [SECTION] Input: fed to the engine's input; it shows in the next frame stepped
  /// A finger goes down at a pixel (origin bottom-left).
  void touchDown(float x, float y, int finger = 0);
  /// The finger moves to a pixel.
  void touchMove(float x, float y, int finger = 0);
  /// The finger is lifted where it is.
  void touchUp(int finger = 0);
  /// Down at a pixel, one frame, up, one frame.
  void tap(float x, float y);
  /// Down at a pixel, `seconds` of frames, up, one frame.
  void hold(float x, float y, double seconds);
  /// A key goes down or up.
  void key(engine::Key key, bool down);
  /// Presses the button on the active object of this name (covering aside); logs and returns false when it cannot.
  bool press(std::string_view objectName);

  static bool logged(std::string_view text) { return engine::Log::contains(text); }
  /// How many log lines contain the text.
  static int loggedCount(std::string_view text);

 private:
  engine::Engine engine_;
  double step_;
};

}  // namespace testkit
