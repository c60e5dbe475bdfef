// The interstitial walk over an order list with every network failing: each "admob" and
// "fb" entry asks its adapter to load again, each "unityad" entry asks whether it is ready,
// other codes are skipped, and the walk ends in the own promotion (not ready here). It runs
// inside a frame of the game, so it must cost well under a millisecond even for 1,000 entries.

#include <benchmark/benchmark.h>

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/DeviceProfile.h"
#include "game/ads/AdIDs.h"
#include "game/ads/Adscaller.h"
#include "game/ads/AdsTemplates.h"
#include "game/ads/GM_FPS_Decider.h"
#include "game/ads/MainAdsManagerController.h"
#include "game/ads/ReaderXMLController.h"

namespace {

struct World {
  engine::Engine engine;
  World() {
    engine::Log::setEcho(false);
    engine::DeviceProfile::loadText(R"({"mobile": true, "ads": {"fill": false, "latency": 0.05}})");
    for (std::string* id : {&AdIDs::AdmobInter, &AdIDs::AdmobInter2, &AdIDs::AdmobInter3, &AdIDs::FB_InterId,
                            &AdIDs::FB_2InterId, &AdIDs::FB_3InterId, &AdIDs::AdmobInterReward})
      *id = "bench-unit";
    engine.scenes().registerScene("Bench", [](engine::Scene&) { engine::instantiate(adsCallerTemplate()); });
    engine.scenes().loadNow(0);
    if (auto* d = engine::findObjectOfType<GM_FPS_Decider>()) engine::destroyNow(d);
    for (int i = 0; i < 60; ++i) engine.runFrame(1.0 / 60);  // start-up loads answered and failed
  }
};

World& world() {
  static World w;
  return w;
}

// Order list 1 of `entries` entries cycling through the three networks and two unknown codes.
void orderList(int entries) {
  static const char* const codes[] = {"fb", "unityad", "admob", "unity", "adcolony"};
  std::string text;
  for (int i = 0; i < entries; ++i) {
    if (i) text += ',';
    text += codes[i % 5];
  }
  ReaderXMLController reader;
  reader.add_adorderHandler(1, text);
}

void BM_InterstitialWalkEveryNetworkFailing(benchmark::State& state) {
  World& w = world();
  orderList(static_cast<int>(state.range(0)));
  MainAdsManagerController* mediation = MainAdsManagerController::instance.get();
  if (!mediation) {
    state.SkipWithError("no mediation");
    return;
  }
  int walks = 0;
  for (auto _ : state) {
    mediation->show_AD_Inster_NOW(1);
    if (++walks % 16 == 0) {
      // A frame between walks, as in the game: dropped requests leave the network's queue.
      state.PauseTiming();
      w.engine.runFrame(1.0 / 60);
      engine::Log::clear();
      state.ResumeTiming();
    }
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_InterstitialWalkEveryNetworkFailing)->Arg(6)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
