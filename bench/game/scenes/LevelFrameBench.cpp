// Frame times of the game as it plays, in a real 1280 x 720 window on Mesa's software
// renderer: one level of every mode, unzoomed and through the raised scope, entered as its
// level press enters it and started with Play. Each frame is timed from the events to the
// presented picture, as the window host times it, and fed to the adaptive render scale as the
// game does (argument "scale" 0), or drawn at full resolution (1). Counters: the median and
// the 99th-percentile frame in milliseconds, and the 3D view's scale at the end.
// Run it as the target machine is: taskset -c 0,1 with LP_NUM_THREADS=2.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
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

void BM_LevelFrames(benchmark::State& state) {
  const int level = static_cast<int>(state.range(0));
  const bool scoped = state.range(1) != 0, fullScale = state.range(2) != 0;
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
  {
    engine::Engine engine;
    window->attach(engine);
    auto& render = engine.system<engine::RenderSystem>();
    render.adaptiveRenderScale = !fullScale;
    render.adaptiveScale.budgetMs = 14;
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
    for (auto _ : state) times.push_back(frame());
    if (scoped) input.touchUp(1);
    scale = render.renderScale;
    window->detach(engine);
  }
  std::sort(times.begin(), times.end());
  const auto at = [&](double p) { return times.empty() ? 0.0 : times[static_cast<std::size_t>(p * static_cast<double>(times.size() - 1))]; };
  state.counters["p50_ms"] = at(0.5);
  state.counters["p99_ms"] = at(0.99);
  state.counters["scale"] = scale;
}
// One level per mode: range, canyon, rooftops, harbour, forest, hill road, airfield, archery.
BENCHMARK(BM_LevelFrames)
    ->ArgNames({"level", "scoped", "full"})
    ->ArgsProduct({{1, 11, 16, 21, 26, 31, 41, 46}, {0, 1}, {0}})
    ->Args({31, 0, 1})
    ->Args({31, 1, 1})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(300);

}  // namespace
