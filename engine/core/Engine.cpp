#include "engine/core/Engine.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"

namespace engine {

Engine* Engine::current_ = nullptr;

namespace {

bool live(const Component& c) { return !c.destroyed() && c.enabled() && c.gameObject().activeInHierarchy(); }

}  // namespace

Engine::Engine() : previous_(current_) { current_ = this; }

Engine::~Engine() {
  shutdown();
  for (auto& slot : routines_)
    if (slot->handle) slot->handle.destroy();
  routines_.clear();
  // Objects go before the systems, so that a component may still reach its system while it is freed.
  scenes_.clear();
  sweep();
  systemOrder_ = std::make_shared<const std::vector<System*>>();
  systemsByType_.clear();
  while (!systems_.empty()) systems_.pop_back();  // last made, first gone
  current_ = previous_;
}

void Engine::logSystemFailure(const System& s, const char* phase, const char* reason) {
  logError(typeNameOf(typeid(s)) + "." + phase + " failed" + (reason ? std::string(": ") + reason : ""));
}

void Engine::addSystem(std::type_index type, std::unique_ptr<System> s) {
  System* raw = s.get();
  systems_.push_back(std::move(s));
  systemsByType_[type] = raw;
  auto order = std::make_shared<std::vector<System*>>(*systemOrder_);
  order->push_back(raw);
  std::stable_sort(order->begin(), order->end(), [](System* a, System* b) { return a->order() < b->order(); });
  systemOrder_ = std::move(order);
}

// [SECTION] The frame
//
// One frame, in this order; the game's timings assume it:
//  1. Clocks: game delta = real delta x game-speed factor, at most 1/3 s.
//  2. Physics steps: as many fixed 0.02 s steps as game time holds; each runs the components'
//     physics-step callbacks, then the physics world, then trigger callbacks. None at factor 0.
//  3. Input: touch phases, then UI presses, so that per-frame code sees this frame's touches.
//  4. Start of components that have not started, then every per-frame callback.
//  5. Delayed calls whose game time has come, then routines whose wait is over: after the
//     per-frame callbacks, so a call scheduled with no delay during them runs this frame.
//  6. After-update callbacks: cameras follow what moved in 4 and 5.
//  7. Drawing: scene and UI, then the overlay callbacks (headless too: some hold logic).
//  8. End of frame: routines waiting for it, deferred destruction, then a requested scene
//     change; last, so that the press or call that asked for it has been handled.
// A covered frame (cover()) keeps the clocks of real time only and runs the systems alone.
void Engine::runFrame(double realDelta) {
  // 1. Clocks. Covering is read once here, so a cover that ends during the frame keeps the
  //    whole frame held: the touch that closed an ad never reaches the game.
  if (!(realDelta >= 0) || !std::isfinite(realDelta)) realDelta = 0;
  clock_.covered = covers_ > 0;
  const bool held = clock_.covered;
  clock_.realDelta = static_cast<float>(realDelta);
  clock_.delta = held ? 0.0f : std::min(static_cast<float>(realDelta) * clock_.timeScale, Clock::kMaxDelta);
  clock_.gameTime += clock_.delta;
  clock_.realTime += realDelta;
  ++clock_.frame;
  clock_.inFrame = true;

  // 2. Physics steps
  fixedSteps();

  // 3. Input
  eachSystem("input", [](System& s) { s.input(); });

  // 4. Start, then per-frame
  if (!held) startAndUpdate();

  // 5. Delayed calls, then routines
  eachSystem("beforeRoutines", [](System& s) { s.beforeRoutines(); });
  if (!held) {
    runDelayedCalls();
    resumeRoutines(false);
  }

  // 6. After-update
  if (!held) eachLive([](Component& c) { guardedCall(c, "onLateUpdate", [&] { c.onLateUpdate(); }); });

  // 7. Drawing
  eachSystem("draw", [](System& s) { s.draw(); });
  if (!held) eachLive([](Component& c) { guardedCall(c, "onOverlay", [&] { c.onOverlay(); }); });
  eachSystem("afterOverlay", [](System& s) { s.afterOverlay(); });

  // 8. End of frame
  if (!held) resumeRoutines(true);
  for (auto it = destroyTimed_.begin(); it != destroyTimed_.end();) {
    if (clock_.gameTime >= it->due) {
      destroyAtEnd_.push_back(it->target);
      it = destroyTimed_.erase(it);
    } else {
      ++it;
    }
  }
  const std::vector<Ref<Object>> doomed = std::move(destroyAtEnd_);
  destroyAtEnd_.clear();
  for (const Ref<Object>& r : doomed)
    if (Object* o = r.get()) destroyNow(*o);
  sweep();
  scenes_.applyPending();
  sweep();
  eachSystem("endFrame", [](System& s) { s.endFrame(); });
  clock_.inFrame = false;
}

void Engine::uncover() {
  assert(covers_ > 0 && "uncover without cover");
  if (covers_ > 0 && --covers_ == 0) eachSystem("uncovered", [](System& s) { s.uncovered(); });
}

void Engine::fixedSteps() {
  clock_.accumulator += clock_.delta;
  const float frameDelta = clock_.delta;
  // A hair of slack so that 0.02 s of frames summed in floating point still makes a step.
  while (clock_.accumulator >= Clock::kFixedStep - 1e-7) {
    clock_.accumulator -= Clock::kFixedStep;
    clock_.inFixedStep = true;
    clock_.delta = Clock::kFixedStep;
    const std::size_t n = components_.size();
    for (std::size_t i = 0; i < n; ++i) {
      Component& c = *components_[i];
      if (c.started_ && live(c)) guardedCall(c, "onPhysicsStep", [&] { c.onPhysicsStep(); });
    }
    eachSystem("fixedStep", [](System& s) { s.fixedStep(Clock::kFixedStep); });
    clock_.fixedTime += Clock::kFixedStep;
    clock_.inFixedStep = false;
  }
  clock_.delta = frameDelta;
}

void Engine::startAndUpdate() {
  const std::size_t n = components_.size();
  for (std::size_t i = 0; i < n; ++i) {
    Component& c = *components_[i];
    if (!c.started_ && c.woken_ && live(c)) {
      c.started_ = true;
      guardedCall(c, "onStart", [&] { c.onStart(); });
    }
  }
  for (std::size_t i = 0; i < n; ++i) {
    Component& c = *components_[i];
    if (c.started_ && live(c)) guardedCall(c, "onUpdate", [&] { c.onUpdate(); });
  }
}

template <class F>
void Engine::eachLive(F&& f) {
  const std::size_t n = components_.size();
  for (std::size_t i = 0; i < n; ++i) {
    Component& c = *components_[i];
    if (c.started_ && live(c)) f(c);
  }
}

void Engine::shutdown() {
  if (shutDown_) return;
  shutDown_ = true;
  scenes_.clear();
  sweep();
  eachSystem("shutdown", [](System& s) { s.shutdown(); });
}

// [SECTION] Object lifecycle

void Engine::registerComponent(Component& c) { components_.push_back(&c); }

void Engine::endBuild() {
  assert(buildDepth_ > 0 && "endBuild without beginBuild");
  if (--buildDepth_ > 0) return;
  // Wake callbacks may build more (copies of templates): take the list and go round again.
  while (!pendingWake_.empty()) {
    const std::vector<Component*> batch = std::move(pendingWake_);
    pendingWake_.clear();
    for (Component* c : batch) {
      c->wakeQueued_ = false;
      if (!c->destroyed() && c->gameObject().activeInHierarchy()) activate(*c);
    }
  }
}

void Engine::activate(Component& c) {
  if (c.torn_down_ || !c.owner_->activeInHierarchy()) return;
  if (buildDepth_ > 0) {
    if (!c.wakeQueued_) {
      c.wakeQueued_ = true;
      pendingWake_.push_back(&c);
    }
    return;
  }
  if (!c.woken_) {
    c.woken_ = true;
    guardedCall(c, "onWake", [&] { c.onWake(); });
  }
  if (c.enabled_ && !c.torn_down_ && c.owner_->activeInHierarchy()) guardedCall(c, "onEnable", [&] { c.onEnable(); });
}

void Engine::deactivate(Component& c) {
  if (c.torn_down_ || !c.woken_) return;
  if (c.enabled_) guardedCall(c, "onDisable", [&] { c.onDisable(); });
  // Routines belong to an active object: hiding it ends them (delayed calls stay).
  if (!c.owner_->activeInHierarchy()) stopAll(c);
}

void Engine::destroyLater(Object& target, float delay) {
  if (delay > 0)
    destroyTimed_.push_back({clock_.gameTime + delay, Ref<Object>(&target)});
  else
    destroyAtEnd_.emplace_back(&target);
}

void Engine::destroyNow(Object& target) {
  if (target.destroyed()) return;
  if (auto* go = dynamic_cast<GameObject*>(&target))
    teardown(*go);
  else if (auto* c = dynamic_cast<Component*>(&target))
    teardown(*c);
}

void Engine::teardown(GameObject& go) {
  if (go.destroyed()) return;
  for (std::size_t i = 0; i < go.components_.size(); ++i) teardown(*go.components_[i]);
  const std::vector<Transform*> children = go.transform_.children();
  for (Transform* child : children) teardown(child->gameObject());
  go.transform_.detachFromParent();
  auto& roots = go.scene_->rootOrder_;
  roots.erase(std::remove(roots.begin(), roots.end(), &go), roots.end());
  go.activeInHierarchy_ = false;
  go.markDestroyed();
  needsSweep_ = true;
}

void Engine::teardown(Component& c) {
  if (c.torn_down_) return;
  const bool wasEnabled = c.woken_ && c.enabled_ && c.owner_->activeInHierarchy();
  c.torn_down_ = true;
  if (wasEnabled) guardedCall(c, "onDisable", [&] { c.onDisable(); });
  if (c.woken_) guardedCall(c, "onDestroy", [&] { c.onDestroy(); });
  dropScheduled(c);
  c.markDestroyed();
  needsSweep_ = true;
}

void Engine::destroySceneObjects(Scene& s) {
  const std::vector<GameObject*> roots = s.roots();
  for (GameObject* go : roots) teardown(*go);
  sweep();
}

void Engine::sweep() {
  if (!needsSweep_) return;
  needsSweep_ = false;
  components_.erase(std::remove_if(components_.begin(), components_.end(), [](Component* c) { return c->destroyed(); }),
                    components_.end());
  pendingWake_.erase(std::remove_if(pendingWake_.begin(), pendingWake_.end(), [](Component* c) { return c->destroyed(); }),
                     pendingWake_.end());
  for (Scene* s : scenes_.loaded()) {
    auto& objs = s->objects_;
    for (auto& go : objs) {
      if (go->destroyed()) continue;
      auto& cs = go->components_;
      cs.erase(std::remove_if(cs.begin(), cs.end(), [](const auto& c) { return c->destroyed(); }), cs.end());
    }
    objs.erase(std::remove_if(objs.begin(), objs.end(), [](const auto& go) { return go->destroyed(); }), objs.end());
  }
}

// [SECTION] Delayed calls

void Engine::schedule(Component& owner, std::string_view method, float delay, float repeat) {
  const MethodTable::Method* m = owner.methods().find(method);
  if (!m || !m->call) {
    logWarning("Delayed call \"" + std::string(method) + "\" is not a method of " + owner.typeName() + " on \"" +
        owner.name() + "\"; ignored");
    return;
  }
  if (owner.torn_down_) return;
  delayed_.push_back({clock_.gameTime + std::max(0.0f, delay), repeat, delayedSeq_++, Ref<Component>(&owner),
                      std::string(method)});
  ++owner.scheduled_;
}

void Engine::cancel(Component& owner, std::string_view method) {
  auto doomed = [&](const Delayed& d) { return d.ownerRef.get() == &owner && (method.empty() || d.method == method); };
  const auto n = std::count_if(delayed_.begin(), delayed_.end(), doomed);
  delayed_.erase(std::remove_if(delayed_.begin(), delayed_.end(), doomed), delayed_.end());
  owner.scheduled_ -= static_cast<int>(n);
}

bool Engine::isScheduled(const Component& owner, std::string_view method) const {
  return std::any_of(delayed_.begin(), delayed_.end(),
                     [&](const Delayed& d) { return d.ownerRef.get() == &owner && (method.empty() || d.method == method); });
}

void Engine::runDelayedCalls() {
  // Only calls scheduled before this pass: one scheduled now with no delay runs next frame.
  const std::uint64_t seqLimit = delayedSeq_;
  for (;;) {
    auto due = delayed_.end();
    for (auto it = delayed_.begin(); it != delayed_.end(); ++it) {
      if (it->seq >= seqLimit || it->due > clock_.gameTime) continue;
      if (due == delayed_.end() || it->due < due->due || (it->due == due->due && it->seq < due->seq)) due = it;
    }
    if (due == delayed_.end()) return;
    Delayed call = *due;
    if (call.repeat > 0 && call.ownerRef) {
      due->due += call.repeat;
      due->seq = delayedSeq_++;
    } else {
      delayed_.erase(due);
      if (Component* o = call.ownerRef.get()) --o->scheduled_;
    }
    Component* owner = call.ownerRef.get();
    if (!owner) continue;
    if (const MethodTable::Method* m = owner->methods().find(call.method))
      guardedCall(*owner, call.method.c_str(), [&] { m->call(*owner, nullptr); });
  }
}

void Engine::dropScheduled(Component& c) {
  if (c.scheduled_ <= 0) return;
  cancel(c, {});
  stopAll(c);
}

// [SECTION] Routines

RoutineId Engine::start(Component& owner, Routine routine, std::string name) {
  Routine::Handle h = routine.release();
  if (!h) return {};
  if (owner.torn_down_ || !owner.gameObject().activeInHierarchy()) {
    logWarning("Routine" + (name.empty() ? std::string() : " \"" + name + "\"") + " of " + owner.typeName() + " on \"" +
        owner.name() + "\" not started: the object is inactive or destroyed");
    h.destroy();
    return {};
  }
  auto slot = std::make_unique<RoutineSlot>();
  slot->handle = h;
  slot->ownerRef = Ref<Component>(&owner);
  slot->id = ++routineSeq_;
  slot->name = std::move(name);
  slot->finished = std::make_shared<bool>(false);
  RoutineSlot* raw = slot.get();
  routines_.push_back(std::move(slot));
  ++owner.scheduled_;
  const RoutineId id{raw->id};
  resume(*raw);  // runs at once up to its first wait
  return id;
}

void Engine::resume(RoutineSlot& slot) {
  if (slot.stopped || !slot.handle || slot.handle.done()) return;
  RoutineSlot* outer = runningSlot_;
  runningSlot_ = &slot;
  slot.running = true;
  slot.handle.promise().wait = RoutineWait{};
  slot.handle.resume();
  slot.running = false;
  runningSlot_ = outer;
  if (slot.handle.done() || slot.stopped) {
    slot.stopped = true;
    *slot.finished = true;
    slot.handle.destroy();
    slot.handle = {};
    // Through the handle: the routine may have ended its owner's scene (a scene loaded at
    // once), and then the owner is gone and its count no longer matters.
    if (Component* owner = slot.ownerRef.get()) --owner->scheduled_;
  }
}

void Engine::resumeRoutines(bool endOfFrame) {
  using Kind = RoutineWait::Kind;
  const std::size_t n = routines_.size();
  for (std::size_t i = 0; i < n; ++i) {
    RoutineSlot& slot = *routines_[i];
    if (slot.stopped || !slot.handle) continue;
    const RoutineWait& w = slot.handle.promise().wait;
    const bool later = clock_.frame > w.frame;
    bool ready = false;
    switch (w.kind) {
      case Kind::None: ready = !endOfFrame && later; break;
      case Kind::GameTime: ready = !endOfFrame && later && clock_.gameTime >= w.until; break;
      case Kind::RealTime: ready = !endOfFrame && later && clock_.realTime >= w.until; break;
      case Kind::NextFrame: ready = !endOfFrame && later; break;
      case Kind::EndOfFrame: ready = endOfFrame; break;
      case Kind::Condition: ready = !endOfFrame && later && (!w.condition || w.condition()); break;
    }
    if (ready) resume(slot);
  }
  routines_.erase(std::remove_if(routines_.begin(), routines_.end(), [](const auto& s) { return !s->handle; }),
                  routines_.end());
}

void Engine::stop(Component& owner, RoutineId id) {
  for (auto& s : routines_)
    if (s->ownerRef.get() == &owner && s->id == id.value && !s->stopped) {
      s->stopped = true;
      *s->finished = true;
      if (!s->running) {
        s->handle.destroy();
        s->handle = {};
        --owner.scheduled_;
      }
    }
}

void Engine::stop(Component& owner, std::string_view name) {
  for (auto& s : routines_)
    if (s->ownerRef.get() == &owner && s->name == name && !s->stopped) stop(owner, RoutineId{s->id});
}

void Engine::stopAll(Component& owner) {
  for (auto& s : routines_)
    if (s->ownerRef.get() == &owner && !s->stopped) stop(owner, RoutineId{s->id});
}

std::size_t Engine::routineCount() const {
  return static_cast<std::size_t>(
      std::count_if(routines_.begin(), routines_.end(), [](const auto& s) { return s->handle && !s->stopped; }));
}

// [SECTION] Free functions

void destroy(Object* target, float delay) {
  if (target) Engine::current().destroyLater(*target, delay);
}

void destroyNow(Object* target) {
  if (target) Engine::current().destroyNow(*target);
}

void keepAcrossScenes(GameObject* object) {
  if (object) Engine::current().scenes().keepAcrossScenes(*object);
}

int Random::range(int min, int max) {
  if (max <= min) return min;
  return std::uniform_int_distribution<int>(min, max - 1)(Engine::current().randomEngine());
}

float Random::range(float min, float max) {
  if (max <= min) return min;
  return std::uniform_real_distribution<float>(min, std::nextafter(max, max + 1.0f))(Engine::current().randomEngine());
}

vec3 Random::insideUnitSphere() {
  for (;;) {
    const vec3 p(range(-1.0f, 1.0f), range(-1.0f, 1.0f), range(-1.0f, 1.0f));
    if (glm::dot(p, p) <= 1.0f) return p;
  }
}

vec3 Random::onUnitSphere() {
  for (;;) {
    const vec3 p = insideUnitSphere();
    const float len = glm::length(p);
    if (len > 1e-4f) return p / len;
  }
}

}  // namespace engine
