#include "tests/testkit/Harness.h"

#include <cmath>
#include <cstdlib>
#include <string>

#include "engine/input/InputSystem.h"
#include "engine/ui/Button.h"

namespace testkit {

Harness::Harness(double step) : step_(step) {
  engine::Log::setEcho(std::getenv("SHARDSHOT_TEST_ECHO") != nullptr);
  engine::Log::setConsoleLevel(engine::LogLevel::debug);  // echoed test runs show every line
  engine::Log::clear();
}

Harness::~Harness() = default;

void Harness::addScene(std::string name, engine::SceneBuilder builder) {
  engine_.scenes().registerScene(std::move(name), std::move(builder));
}

void Harness::load(std::string_view name) {
  const int index = engine_.scenes().buildIndexOf(name);
  if (index >= 0) engine_.scenes().loadNow(index);
}

void Harness::step(int frames) {
  for (int i = 0; i < frames; ++i) engine_.runFrame(step_);
}

void Harness::stepSeconds(double seconds) {
  const int frames = static_cast<int>(std::llround(seconds / step_));
  step(frames);
}

bool Harness::stepUntil(const std::function<bool()>& condition, double maxSeconds) {
  for (double t = 0; t <= maxSeconds; t += step_) {
    if (condition()) return true;
    engine_.runFrame(step_);
  }
  return condition();
}

void Harness::touchDown(float x, float y, int finger) { engine::InputSystem::current().touchDown(finger, {x, y}); }

void Harness::touchMove(float x, float y, int finger) { engine::InputSystem::current().touchMove(finger, {x, y}); }

void Harness::touchUp(int finger) { engine::InputSystem::current().touchUp(finger); }

void Harness::tap(float x, float y) {
  touchDown(x, y);
  step();
  touchUp();
  step();
}

void Harness::hold(float x, float y, double seconds) {
  touchDown(x, y);
  stepSeconds(seconds);
  touchUp();
  step();
}

void Harness::key(engine::Key key, bool down) {
  auto& input = engine::InputSystem::current();
  down ? input.keyDown(key) : input.keyUp(key);
}

bool Harness::press(std::string_view objectName) {
  const std::string why = engine::pressButtonOn(objectName);
  if (!why.empty()) engine::logWarning("press: " + why);
  return why.empty();
}

int Harness::loggedCount(std::string_view text) {
  int n = 0;
  for (const auto& l : engine::Log::lines())
    if (l.find(text) != std::string::npos) ++n;
  return n;
}

}  // namespace testkit
