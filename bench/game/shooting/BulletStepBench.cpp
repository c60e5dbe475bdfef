// One bullet's physics step (face along the velocity, cast the stretch just flown and
// resolve it) with 50 colliders near its path.

#include <benchmark/benchmark.h>

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "game/shooting/AS_Bullet.h"
#include "game/shooting/AS_BulletHiter.h"

using engine::GameObject;
using engine::vec3;

namespace {

// 50 boxes within a few units of the flight line around the bullet; `crossing` of them sit
// on the line itself (already resolved by this bullet, as after its first pass over them).
void run(benchmark::State& state, int crossing) {
  engine::Log::setEcho(false);
  engine::Engine engine;
  AS_Bullet* bullet = nullptr;
  engine.scenes().registerScene("bench", [&](engine::Scene&) {
    engine::Random::seed(7);
    for (int i = 0; i < 50; ++i) {
      GameObject* o = GameObject::create("Box" + std::to_string(i));
      const bool onLine = i < crossing;
      const float side = onLine ? 0.0f : engine::Random::range(0.6f, 3.0f) * (i % 2 ? 1.0f : -1.0f);
      o->transform().setPosition({side, engine::Random::range(-1.0f, 1.0f), engine::Random::range(80.0f, 100.0f)});
      o->addComponent<engine::BoxCollider>()->setSize(vec3(onLine ? 1.0f : 0.4f));
      o->addComponent<AS_BulletHiter>();
    }
    GameObject* b = GameObject::create("Bullet");
    b->setTag("Bullet");
    b->setLayer(2);
    b->addComponent<engine::Rigidbody>()->setUseGravity(false);
    bullet = b->addComponent<AS_Bullet>();
  });
  engine.scenes().loadNow(0);
  engine.runFrame(1.0 / 60);  // the bullet starts at the origin: its launch ray misses everything
  // Now it has flown on to z = 100.
  bullet->DestroyWhenHit = false;
  bullet->HitCountMax = 1000;
  bullet->transform().setPosition({0, 0, 100});
  bullet->getComponent<engine::Rigidbody>()->setVelocity({0, 0, 790});
  bullet->runningmMagnitude = 15.8f;
  engine::Physics::syncTransforms();
  bullet->onPhysicsStep();  // resolves the crossing boxes once; from now on they are in hittedList
  for (auto _ : state) {
    bullet->onPhysicsStep();
    benchmark::DoNotOptimize(bullet->hitcount);
  }
  state.counters["resolved"] = bullet->hitcount;
}

void BM_BulletPhysicsStep_50Near(benchmark::State& state) { run(state, 0); }
void BM_BulletPhysicsStep_50Near10Crossing(benchmark::State& state) { run(state, 10); }

}  // namespace

BENCHMARK(BM_BulletPhysicsStep_50Near)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BulletPhysicsStep_50Near10Crossing)->Unit(benchmark::kMicrosecond);
