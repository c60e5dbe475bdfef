// Bottles bursting, headless: a table of bottles is built from the level builders, `broken`
// of them break in one frame, and the next 1.5 s (90 frames) run while their glass flies,
// bounces and fades. Against 0 broken, the difference is what the bursts cost: the shattered
// copies, twelve tumbling pieces and a glitter each.

#include <benchmark/benchmark.h>

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "game/scenes/TargetBuilders.h"
#include "game/shooting/BreakableObject.h"

namespace {

void BM_BottleBurst(benchmark::State& state) {
  const int broken = static_cast<int>(state.range(0));
  engine::Log::setEcho(false);
  engine::Engine engine;
  engine.scenes().registerScene("Table", [](engine::Scene&) {
    engine::GameObject* root = engine::GameObject::create("Layout");
    engine::GameObject* table = engine::GameObject::create("Table", &root->transform());
    table->transform().setPosition(engine::vec3(0, 0.95f, 10));
    table->addComponent<engine::BoxCollider>()->setSize(engine::vec3(8, 0.1f, 1));
    for (int i = 0; i < 10; ++i)
      buildBottle(*root, {"Bottle" + std::to_string(i + 1), "bottle", i % 2 ? "brown" : "green",
                          engine::vec3(-3.6f + 0.8f * static_cast<float>(i), 1.0f, 10), {}, 0});
  });
  for (auto _ : state) {
    engine.scenes().loadNow(0);
    engine.runFrame(1.0 / 60);
    int n = 0;
    for (BreakableObject* b : engine::findObjectsOfType<BreakableObject>())
      if (n++ < broken) b->ApplyDamage(10);
    for (int frame = 0; frame < 90; ++frame) engine.runFrame(1.0 / 60);
  }
  // Seconds per frame, shown as a time per frame of the 91 run.
  state.counters["per_frame"] = benchmark::Counter(static_cast<double>(state.iterations()) * 91,
                                                   benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_BottleBurst)->ArgName("broken")->Arg(0)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond);

}  // namespace
