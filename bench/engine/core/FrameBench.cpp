// The cost of one headless frame: 1,000 objects with 3 components each, every component
// doing a little per-frame and physics-step work.

#include <benchmark/benchmark.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace {

using namespace engine;

// Times a frame in which update, physics-step and late-update callbacks all have work. The three
// components share no state: two write their object's transform, one the rotation and one the
// position, and the third only counts steps. The benchmark builds the scene and runs one frame
// before the timed loop.
struct Spinner : Component {
  float speed = 10;
  void onUpdate() override { transform().rotate(vec3(0, 1, 0), speed * Time::deltaTime()); }
};
struct Mover : Component {
  float t = 0;
  void onUpdate() override {
    t += Time::deltaTime();
    transform().setLocalPosition(vec3(std::sin(t), 0, 0));
  }
};
struct Counter : Component {
  int steps = 0;
  void onPhysicsStep() override { ++steps; }
  // Hands the count to the benchmark library as a used value, so the compiler cannot drop the
  // increments.
  void onLateUpdate() override { benchmark::DoNotOptimize(steps); }
};

void BM_HeadlessFrame(benchmark::State& state) {
  Log::setEcho(false);
  Engine engine;
  engine.scenes().registerScene("bench", [](Scene&) {
    for (int i = 0; i < 1000; ++i) {
      GameObject* go = GameObject::create("object " + std::to_string(i));
      go->addComponent<Spinner>();
      go->addComponent<Mover>();
      go->addComponent<Counter>();
    }
  });
  engine.scenes().loadNow(0);
  engine.runFrame(1.0 / 60.0);  // starts everything
  for (auto _ : state) engine.runFrame(1.0 / 60.0);
  state.counters["objects"] = 1000;
}
BENCHMARK(BM_HeadlessFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
