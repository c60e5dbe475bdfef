// A world of 500 static boxes and 50 bodies: one all-hits ray cast across it, one nearest-hit
// ray cast, and one physics step (bodies awake, and after they have settled).

#include <benchmark/benchmark.h>

#include <random>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace {

using namespace engine;

// 500 boxes on a 25 x 20 grid 4 units apart (x -48..48, z -38..38), a floor, and 50 bodies
// (spheres and boxes) dropped among them.
struct World {
  Engine engine;
  // Kept so that the step benchmarks can wake the bodies and ask which ones sleep.
  std::vector<Rigidbody*> bodies;

  World() {
    Log::setEcho(false);
    // The fixed seed gives each benchmark the same box sizes and drop points, so their figures
    // describe one layout.
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> size(0.5f, 2.0f);
    GameObject* ground = GameObject::create("floor");
    // The floor is 1 thick, so a centre at -0.5 puts its top at y = 0, where the boxes stand.
    ground->transform().setPosition(vec3(0, -0.5f, 0));
    ground->addComponent<BoxCollider>()->setSize(vec3(200, 1, 200));
    for (int i = 0; i < 25; ++i)
      for (int k = 0; k < 20; ++k) {
        GameObject* go = GameObject::create("box");
        const vec3 s(size(rng), size(rng), size(rng));
        // Half the height as y rests the box on the floor. Boxes are at most 2 wide and centred 4
        // apart, so neighbours keep a gap of at least 2.
        go->transform().setPosition(vec3(-48.0f + 4.0f * i, s.y * 0.5f, -38.0f + 4.0f * k));
        // Layers run 0 to 7 along the grid's diagonals, so a row of constant z mixes all eight.
        go->setLayer((i + k) % 8);
        go->addComponent<BoxCollider>()->setSize(s);
      }
    std::uniform_real_distribution<float> x(-48, 48), z(-38, 38), y(3, 10);
    for (int i = 0; i < 50; ++i) {
      GameObject* go = GameObject::create("body");
      go->transform().setPosition(vec3(x(rng), y(rng), z(rng)));
      if (i % 2)
        go->addComponent<SphereCollider>()->setRadius(0.4f);
      else
        go->addComponent<BoxCollider>()->setSize(vec3(0.8f));
      bodies.push_back(go->addComponent<Rigidbody>());
    }
    engine.runFrame(Clock::kFixedStep);
  }
  PhysicsWorld& physics() { return engine.system<PhysicsWorld>(); }
};

void BM_RaycastAll(benchmark::State& state) {
  World w;
  int row = 0;
  std::size_t hits = 0;
  for (auto _ : state) {
    // Each cast takes the next of the 20 rows: row 0 gives z = -38, row 19 gives 38, and row 20
    // starts again at -38. At y = 0.4 the ray is above the floor and below the top of even the
    // lowest box (0.5), so it crosses all 25 boxes of its row.
    const float z = -38.0f + 4.0f * static_cast<float>(row++ % 20);
    const auto all = Physics::raycastAll(vec3(-60, 0.4f, z), vec3(1, 0, 0), 120.0f);
    hits += all.size();
    benchmark::DoNotOptimize(all.data());
  }
  // Averages over the casts, which shows how many results the timed call had to collect.
  state.counters["hits/cast"] = benchmark::Counter(static_cast<double>(hits) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_RaycastAll)->Unit(benchmark::kMicrosecond);

void BM_RaycastAllWithMask(benchmark::State& state) {
  World w;
  int row = 0;
  for (auto _ : state) {
    const float z = -38.0f + 4.0f * static_cast<float>(row++ % 20);
    // The same rays as in BM_RaycastAll with a layer mask added, so the two timings can be set
    // side by side.
    const auto all = Physics::raycastAll(vec3(-60, 0.4f, z), vec3(1, 0, 0), 120.0f, -738197525);
    benchmark::DoNotOptimize(all.data());
  }
}
BENCHMARK(BM_RaycastAllWithMask)->Unit(benchmark::kMicrosecond);

void BM_RaycastNearest(benchmark::State& state) {
  World w;
  int row = 0;
  for (auto _ : state) {
    const float z = -38.0f + 4.0f * static_cast<float>(row++ % 20);
    auto hit = Physics::raycast(vec3(-60, 0.4f, z), vec3(1, 0, 0), 120.0f);
    benchmark::DoNotOptimize(hit);
  }
}
BENCHMARK(BM_RaycastNearest)->Unit(benchmark::kMicrosecond);

void BM_StepAwake(benchmark::State& state) {
  World w;
  // Untimed steps let the bodies begin their fall before measuring starts.
  for (int i = 0; i < 50; ++i) w.physics().fixedStep(Clock::kFixedStep);
  for (auto _ : state) {
    // Waking every body before each step keeps those that came to rest in the simulation. This
    // loop is inside the timed part.
    for (Rigidbody* b : w.bodies) b->wakeUp();
    w.physics().fixedStep(Clock::kFixedStep);
  }
}
BENCHMARK(BM_StepAwake)->Unit(benchmark::kMicrosecond);

void BM_StepSettled(benchmark::State& state) {
  World w;
  for (int i = 0; i < 500; ++i) w.physics().fixedStep(Clock::kFixedStep);
  // Counted once before timing, so the counter tells how many of the 50 bodies slept when the
  // measured steps began.
  int asleep = 0;
  for (Rigidbody* b : w.bodies) asleep += b->isSleeping() ? 1 : 0;
  for (auto _ : state) w.physics().fixedStep(Clock::kFixedStep);
  state.counters["asleep"] = asleep;
}
BENCHMARK(BM_StepSettled)->Unit(benchmark::kMicrosecond);

}  // namespace
