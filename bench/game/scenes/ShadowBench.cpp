// The two ways the places can have shadows, timed against each other in a real 1280 x 720
// window on Mesa's software renderer at full render scale: the soft round shadows laid under
// the props in one mesh per place (argument "map" 0, what the game draws), or a depth map
// drawn from the sun each frame and tested by the mesh shaders (1; the round ones hidden).
// One level of every kind of place, unzoomed, entered as its level press enters it and
// started with Play. Counters: the median and the 99th-percentile frame in milliseconds, and
// the CPU time of the whole process per frame (the game and the renderer's threads: the work
// a frame costs, which other programs on the machine do not change).
// SHARDSHOT_BENCH_SHOT=DIR writes a PNG of each run's last frame.
// Run it as the target machine is: taskset -c 0,1 with LP_NUM_THREADS=2.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/WindowSession.h"
#include "bench/game/scenes/BenchGame.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Button.h"

namespace {

using Clock = std::chrono::steady_clock;

double processCpuMs() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

void BM_ShadowFrames(benchmark::State& state) {
  const int level = static_cast<int>(state.range(0));
  const bool map = state.range(1) != 0;
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  engine::Log::setEcho(false);
  const benchgame::DataDir data("shadow-bench");
  app::WindowConfig config;
  config.vsync = false;
  std::string error;
  auto window = app::WindowSession::open(config, error);
  if (!window) return state.SkipWithError(error.c_str());
  std::vector<double> times;
  double workMs = 0;
  {
    engine::Engine engine;
    window->attach(engine);
    auto& render = engine.system<engine::RenderSystem>();
    render.renderScale = 1;
    render.shadowMap = map;
    const auto frame = [&] {
      const auto start = Clock::now();
      window->pumpEvents(engine);
      engine.runFrame(1.0 / 60);
      window->present();
      return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    };
    if (!benchgame::enterLevel(engine, level)) return state.SkipWithError("no such level");
    for (int i = 0; i < 30; ++i) frame();
    engine::pressButtonOn("PlayButton");
    for (int i = 0; i < 60; ++i) frame();
    if (map)
      while (engine::GameObject* go = engine::GameObject::find("Shadows")) go->setActive(false);
    const double cpuBefore = processCpuMs();
    for (auto _ : state) times.push_back(frame());
    workMs = (processCpuMs() - cpuBefore) / static_cast<double>(std::max<std::size_t>(times.size(), 1));
    if (const char* dir = std::getenv("SHARDSHOT_BENCH_SHOT")) {
      render.requestScreenshot(std::string(dir) + "/level" + std::to_string(level) + (map ? "-map" : "-blob") + ".png");
      frame();
    }
    window->detach(engine);
  }
  std::sort(times.begin(), times.end());
  const auto at = [&](double p) { return times.empty() ? 0.0 : times[static_cast<std::size_t>(p * static_cast<double>(times.size() - 1))]; };
  state.counters["p50_ms"] = at(0.5);
  state.counters["p99_ms"] = at(0.99);
  state.counters["work_ms"] = workMs;
}
// Range, canyon, rooftops, harbour, forest, hill road, airfield, archery.
BENCHMARK(BM_ShadowFrames)
    ->ArgNames({"level", "map"})
    ->ArgsProduct({{1, 11, 16, 21, 26, 31, 41, 46}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(200);

}  // namespace
