#pragma once
// Headless test harness: an engine of its own, scenes built by functions, frames stepped
// at a fixed real step, and the diagnostic log to read.

#include <functional>
#include <string>
#include <string_view>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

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

  static bool logged(std::string_view text) { return engine::Log::contains(text); }
  /// How many log lines contain the text.
  static int loggedCount(std::string_view text);

 private:
  engine::Engine engine_;
  double step_;
};

}  // namespace testkit
