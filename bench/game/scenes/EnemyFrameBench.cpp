// One headless frame of the levels full of life (level 25, without any, for comparison): level 30 (mode 5) with its creatures and its
// herd spawner topped up, wandering and animated; level 40 (mode 6) with its convoy driving;
// level 45 (mode 7), a dogfight of four enemy pilots against the player's aircraft, guns firing.
// The game runs (Play pressed, the intro over) before the frames are measured.

#include <benchmark/benchmark.h>

#include <string>

#include "bench/game/scenes/BenchGame.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "game/gameplay/TimeController.h"
#include "kits/aircombat/DamageManager.h"
#include "kits/aircombat/WeaponLauncher.h"

namespace {

void BM_EnemyLevelFrame(benchmark::State& state) {
  const int level = static_cast<int>(state.range(0));
  engine::Log::setEcho(false);
  const benchgame::DataDir data("enemy-bench");
  {
    engine::Engine engine;
    if (!benchgame::enterLevel(engine, level)) return state.SkipWithError("no such level");
    for (int i = 0; i < 3; ++i) engine.runFrame(1.0 / 60);
    if (!engine::pressButtonOn("PlayButton").empty()) return state.SkipWithError("no Play button");
    // Past the intro; the herd has grown to its count by then. The countdown is held and
    // nobody can die, so the level plays on however long the measurement takes.
    for (int i = 0; i < 60 * 8; ++i) engine.runFrame(1.0 / 60);
    if (auto* timer = engine::findObjectOfType<TimeController>()) timer->setEnabled(false);
    for (kits::DamageManager* d : engine::findObjectsOfType<kits::DamageManager>()) d->HP = 1 << 30;
    // The dogfight keeps every gun firing, the player's too. Nobody dies, so the guns found
    // now are the guns of the whole measurement; finding them is not part of a frame.
    std::vector<engine::Ref<kits::WeaponController>> guns;
    for (kits::WeaponController* w : engine::findObjectsOfType<kits::WeaponController>()) guns.emplace_back(w);
    for (auto _ : state) {
      for (const auto& g : guns)
        if (kits::WeaponController* w = g.get()) w->LaunchWeapon();
      engine.runFrame(1.0 / 60);
    }
    state.counters["enemies"] = static_cast<double>(engine::GameObject::findGameObjectsWithTag("Enemy").size());
  }
}
BENCHMARK(BM_EnemyLevelFrame)->ArgName("level")->Arg(25)->Arg(30)->Arg(40)->Arg(45)->Unit(benchmark::kMicrosecond);

}  // namespace
