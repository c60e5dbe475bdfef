// A rebuild of the gameplay scene, as Restart and Next do it: the scene is loaded again
// and its level built from the templates, then one frame runs (wake, start, a draw on the
// null back end), for the first level of every mode and level 40, the largest. What the first
// build made once per run (synthesised clips, procedural textures, meshes) is shared by
// the rebuilds measured here.

#include <benchmark/benchmark.h>

#include <string>

#include "bench/game/scenes/BenchGame.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace {

void BM_GamePlayRebuild(benchmark::State& state) {
  const int level = static_cast<int>(state.range(0));
  engine::Log::setEcho(false);
  const benchgame::DataDir data("rebuild-bench");
  {
    engine::Engine engine;
    if (!benchgame::enterLevel(engine, level)) return state.SkipWithError("no such level");
    engine.runFrame(1.0 / 60);
    const int gameplay = engine.scenes().buildIndexOf("GamePlay_LS6");
    for (auto _ : state) {
      engine.scenes().loadNow(gameplay);
      engine.runFrame(1.0 / 60);
    }
  }
}
BENCHMARK(BM_GamePlayRebuild)->ArgName("level")->DenseRange(1, 41, 5)->Arg(40)->Arg(46)->Unit(benchmark::kMillisecond);

}  // namespace
