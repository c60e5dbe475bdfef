// Frame times of the game as it plays, in a real 1280 x 720 window on Mesa's software
// renderer: one level of every mode, unzoomed and through the raised scope, entered as its
// level press enters it and started with Play. Each frame is timed from the events to the
// presented picture, as the window host times it, and fed to the adaptive render scale as the
// game does (argument "scale" 0), or drawn at a fixed scale (percent: 100 is full resolution).
// Counters: the median and the 99th-percentile frame in milliseconds, the 3D view's scale at
// the end, and the CPU time of the whole process per frame (the game and the renderer's
// threads: the work a frame costs, which other programs on the machine change less), the
// least of that over each run of 30 frames (work_min: on a shared machine, what a frame costs
// while the others leave the caches and memory alone), and the last frame's mesh draws,
// triangles and vertices sent to the renderer.
// Run it as the target machine is: taskset -c 0,1 with LP_NUM_THREADS=2.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "app/WindowSession.h"
#include "bench/game/scenes/BenchGame.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/InputSystem.h"
#include "engine/input/Screen.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Button.h"

namespace {

using Clock = std::chrono::steady_clock;

double processCpuMs() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

void BM_LevelFrames(benchmark::State& state) {
  const int level = static_cast<int>(state.range(0));
  const bool scoped = state.range(1) != 0;
  const int scalePercent = static_cast<int>(state.range(2));
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  engine::Log::setEcho(false);
  const benchgame::DataDir data("frame-bench");
  app::WindowConfig config;
  config.vsync = false;
  std::string error;
  auto window = app::WindowSession::open(config, error);
  if (!window) return state.SkipWithError(error.c_str());
  std::vector<double> times;
  float scale = 1;
  double workMs = 0, workMin = 1e9;
  engine::DrawStats drawn;
  {
    engine::Engine engine;
    window->attach(engine);
    auto& render = engine.system<engine::RenderSystem>();
    render.adaptiveRenderScale = scalePercent == 0;
    if (scalePercent > 0) render.renderScale = static_cast<float>(scalePercent) / 100;
    registerGameScenes(engine.scenes());
    engine.scenes().loadNow(0);
    const auto frame = [&] {
      const auto start = Clock::now();
      window->pumpEvents(engine);
      engine.runFrame(1.0 / 60);
      window->present();
      const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
      render.frameTook(ms);
      return ms;
    };
    frame();
    if (!enterLevelAsPressed(level)) return state.SkipWithError("no such level");
    for (int i = 0; i < 30; ++i) frame();
    engine::pressButtonOn("PlayButton");
    for (int i = 0; i < 150; ++i) frame();  // the intro, and the render scale settles
    auto& input = engine.system<engine::InputSystem>();
    const engine::vec2 centre(engine::Screen::width() * 0.5f, engine::Screen::height() * 0.5f);
    if (scoped) {
      input.touchDown(1, centre);
      for (int i = 0; i < 120; ++i) frame();  // held until the scope is up
    }
    const double cpuBefore = processCpuMs();
    double windowStart = cpuBefore;
    for (auto _ : state) {
      times.push_back(frame());
      if (times.size() % 30 == 0) {
        const double now = processCpuMs();
        workMin = std::min(workMin, (now - windowStart) / 30);
        windowStart = now;
      }
    }
    workMs = (processCpuMs() - cpuBefore) / static_cast<double>(std::max<std::size_t>(times.size(), 1));
    if (scoped) input.touchUp(1);
    scale = render.renderScale;
    drawn = render.drawStats();
    window->detach(engine);
  }
  std::sort(times.begin(), times.end());
  const auto at = [&](double p) { return times.empty() ? 0.0 : times[static_cast<std::size_t>(p * static_cast<double>(times.size() - 1))]; };
  state.counters["p50_ms"] = at(0.5);
  state.counters["p99_ms"] = at(0.99);
  state.counters["scale"] = scale;
  state.counters["work_ms"] = workMs;
  state.counters["work_min"] = workMin;
  state.counters["draws"] = static_cast<double>(drawn.draws);
  state.counters["tris"] = static_cast<double>(drawn.triangles);
  state.counters["verts"] = static_cast<double>(drawn.vertices);
}
// One level per mode: range, canyon, rooftops, harbour, forest, hill road, airfield, archery.
BENCHMARK(BM_LevelFrames)
    ->ArgNames({"level", "scoped", "scale"})
    ->ArgsProduct({{1, 11, 16, 21, 26, 31, 41, 46}, {0, 1}, {0}})
    ->ArgsProduct({{31}, {0, 1}, {50, 100}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(300);

}  // namespace
