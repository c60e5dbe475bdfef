#pragma once
// The engine instance: clocks, the frame loop, delayed calls, routines, scenes, systems.
// One engine is current at a time (hosts and tests make one); the free functions and
// the Time / Random facades reach it through Engine::current().

#include <any>
#include <cassert>
#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/core/Scene.h"

namespace engine {

/// A part of the engine that takes part in the frame (physics, input, UI, rendering, web
/// client, settings). Systems are made on first use by Engine::system<T>() and live as
/// long as the engine. Within a phase, systems run in ascending order().
class System {
 public:
  virtual ~System() = default;
  virtual int order() const { return 0; }
  /// Phase 2, once per fixed step, after the components' physics-step callbacks.
  virtual void fixedStep(float /*dt*/) {}
  /// Phase 3: read input and deliver it (touch phases, then UI presses).
  virtual void input() {}
  /// Phase 5, before delayed calls and routines (so a routine sees a finished request this frame).
  virtual void beforeRoutines() {}
  /// Phase 7, before the overlay callbacks: draw the scene and the UI canvas.
  virtual void draw() {}
  /// Phase 7, after the overlay callbacks.
  virtual void afterOverlay() {}
  /// Phase 8, after deferred destruction and the scene change.
  virtual void endFrame() {}
  /// Orderly shutdown (the settings store saves here).
  virtual void shutdown() {}
  /// The last cover of the app ended (Engine::uncover).
  virtual void uncovered() {}
};

/// The clocks. Game time runs at real time times the game-speed factor.
class Clock {
 public:
  static constexpr float kFixedStep = 0.02f;
  static constexpr float kMaxDelta = 1.0f / 3.0f;
  float timeScale = 1;
  float delta = 0;      // game seconds of this frame (the fixed step inside physics steps)
  float realDelta = 0;  // real seconds of this frame
  double gameTime = 0;
  double realTime = 0;
  double fixedTime = 0;
  std::uint64_t frame = 0;
  double accumulator = 0;
  bool inFixedStep = false;
  bool inFrame = false;  // between the start and the end of runFrame
  /// The app is covered this frame (see Engine::cover): game time stands, the game gets no callbacks.
  bool covered = false;
};

class Engine {
 public:
  Engine();
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  /// The current engine; asserts when there is none.
  static Engine& current() {
    assert(current_ && "No engine: make an engine::Engine first");
    return *current_;
  }
  static Engine* currentOrNull() { return current_; }

  /// Runs one frame of `realDelta` real seconds.
  void runFrame(double realDelta);
  /// Orderly shutdown: scenes are left, then every system shuts down (settings are saved).
  void shutdown();
  void requestQuit() { quit_ = true; }

  /// Something covers the app (an SDK's full-screen ad) and the platform holds the game as
  /// it holds a covered app: from the next frame until the matching uncover(), game time
  /// stands, no component gets any callback (no start, per-frame, delayed call, routine or
  /// overlay), the UI takes no presses and game sound is paused. Systems run on: the SDK
  /// draws its ad and reads its close control, the web client keeps fetching. Covers nest.
  void cover() { ++covers_; }
  /// Ends one cover(); systems hear of the last (input lets go of what is held, so the game
  /// never sees half a gesture).
  void uncover();
  /// The app is covered this frame.
  bool covered() const { return clock_.covered; }
  bool quitRequested() const { return quit_; }

  Clock& clock() { return clock_; }
  SceneManager& scenes() { return scenes_; }
  std::mt19937& randomEngine() { return random_; }

  /// The system of type T, made on first use.
  template <class T>
  T& system() {
    if (T* s = findSystem<T>()) return *s;
    auto owned = std::make_unique<T>();
    T* raw = owned.get();
    addSystem(std::type_index(typeid(T)), std::move(owned));
    return *raw;
  }
  template <class T>
  T* findSystem() const {
    auto it = systemsByType_.find(std::type_index(typeid(T)));
    return it == systemsByType_.end() ? nullptr : static_cast<T*>(it->second);
  }

  // [SECTION] Object lifecycle (called by GameObject, Component, Template, SceneManager)
  /// Defers wake and enable of new components until the outermost build ends.
  void beginBuild() { ++buildDepth_; }
  void endBuild();
  bool building() const { return buildDepth_ > 0; }
  void registerComponent(Component& c);
  /// Runs wake (once) and enable for the components of an object that became active.
  void activate(Component& c);
  void deactivate(Component& c);
  /// Destroys at the end of the frame (after `delay` game seconds when > 0).
  void destroyLater(Object& target, float delay);
  /// Destroys at once: disable and destroy callbacks run, handles read empty; memory goes at the end of the frame.
  void destroyNow(Object& target);
  /// Tears down every object of a scene (leaving it).
  void destroySceneObjects(Scene& s);

  // [SECTION] Delayed calls and routines
  void schedule(Component& owner, std::string_view method, float delay, float repeat);
  void cancel(Component& owner, std::string_view method);
  bool isScheduled(const Component& owner, std::string_view method) const;
  RoutineId start(Component& owner, Routine routine, std::string name = {});
  void stop(Component& owner, RoutineId id);
  void stop(Component& owner, std::string_view name);
  void stopAll(Component& owner);
  std::size_t routineCount() const;

  /// The components in creation order (for systems that iterate them, and dumps).
  const std::vector<Component*>& components() const { return components_; }

 private:
  struct Delayed {
    double due;
    double repeat;  // < 0: once
    std::uint64_t seq;
    Ref<Component> ownerRef;  // a handle: a call whose owner is gone quietly ends
    std::string method;
  };
  struct RoutineSlot {
    Routine::Handle handle;
    Ref<Component> ownerRef;  // a handle: a routine whose owner is gone quietly ends
    std::uint64_t id;
    std::string name;
    bool running = false;
    bool stopped = false;
    std::shared_ptr<bool> finished;  // read by an outer routine that awaits this one
  };
  friend class Routine;

  void addSystem(std::type_index type, std::unique_ptr<System> s);
  /// Runs one phase of every system. A system that throws is logged and the frame goes on,
  /// as with component callbacks: the end of the frame must always run.
  template <class F>
  void eachSystem(const char* phase, F&& f) {
    // Over the order as it stood when the phase began: a system may be made during a phase
    // (a click shows the first animated panel), which replaces the list rather than changing it.
    const std::shared_ptr<const std::vector<System*>> order = systemOrder_;
    for (System* s : *order) {
      try {
        f(*s);
      } catch (const std::exception& ex) {
        logSystemFailure(*s, phase, ex.what());
      } catch (...) {
        logSystemFailure(*s, phase, nullptr);
      }
    }
  }
  static void logSystemFailure(const System& s, const char* phase, const char* reason);
  template <class F>
  void eachLive(F&& f);
  void fixedSteps();
  void startAndUpdate();
  void runDelayedCalls();
  void resumeRoutines(bool endOfFrame);
  void resume(RoutineSlot& slot);
  void sweep();
  void teardown(GameObject& go);
  void teardown(Component& c);
  void dropScheduled(Component& c);

  static Engine* current_;
  Engine* previous_ = nullptr;

  Clock clock_;
  std::mt19937 random_{5489u};
  SceneManager scenes_{*this};
  std::vector<std::unique_ptr<System>> systems_;
  std::shared_ptr<const std::vector<System*>> systemOrder_ = std::make_shared<const std::vector<System*>>();
  std::unordered_map<std::type_index, System*> systemsByType_;

  std::vector<Component*> components_;
  std::vector<Component*> pendingWake_;
  int buildDepth_ = 0;
  std::vector<Ref<Object>> destroyAtEnd_;
  struct TimedDestroy {
    double due;
    Ref<Object> target;
  };
  std::vector<TimedDestroy> destroyTimed_;
  bool needsSweep_ = false;

  std::vector<Delayed> delayed_;
  std::uint64_t delayedSeq_ = 0;
  std::vector<std::unique_ptr<RoutineSlot>> routines_;
  std::uint64_t routineSeq_ = 0;
  RoutineSlot* runningSlot_ = nullptr;
  bool quit_ = false;
  bool shutDown_ = false;
  int covers_ = 0;
};

/// Destroys an object or component at the end of the frame, or after `delay` game seconds.
void destroy(Object* target, float delay = 0);
/// Destroys at once (memory is released at the end of the frame).
void destroyNow(Object* target);
/// Keeps a root object (and its children) across scene changes.
void keepAcrossScenes(GameObject* object);

/// The first component of type T on an active object of any loaded scene, or nullptr.
template <class T>
T* findObjectOfType() {
  for (Component* c : Engine::current().components())
    if (auto* t = dynamic_cast<T*>(c); t && !c->destroyed() && c->gameObject().activeInHierarchy()) return t;
  return nullptr;
}
template <class T>
std::vector<T*> findObjectsOfType() {
  std::vector<T*> out;
  for (Component* c : Engine::current().components())
    if (auto* t = dynamic_cast<T*>(c); t && !c->destroyed() && c->gameObject().activeInHierarchy()) out.push_back(t);
  return out;
}

/// Clocks of the current engine.
struct Time {
  /// Game seconds of this frame (the fixed step inside physics-step callbacks).
  static float deltaTime() { return Engine::current().clock().delta; }
  static float realDeltaTime() { return Engine::current().clock().realDelta; }
  static constexpr float fixedDeltaTime() { return Clock::kFixedStep; }
  /// Game seconds since start (stands still while the factor is 0).
  static double time() { return Engine::current().clock().gameTime; }
  static double realTime() { return Engine::current().clock().realTime; }
  static std::uint64_t frameCount() { return Engine::current().clock().frame; }
  /// The game-speed factor: 0 stops game time, 1 is normal.
  static float timeScale() { return Engine::current().clock().timeScale; }
  static void setTimeScale(float f) { Engine::current().clock().timeScale = f < 0 ? 0 : f; }
};

/// The one seedable random source.
struct Random {
  static void seed(std::uint32_t s) { Engine::current().randomEngine().seed(s); }
  /// An integer in [min, max) (min when max <= min).
  static int range(int min, int max);
  /// A float in [min, max].
  static float range(float min, float max);
  /// A float in [0, 1].
  static float value() { return range(0.0f, 1.0f); }
  static vec3 insideUnitSphere();
  static vec3 onUnitSphere();
};

/// The scene manager of the current engine.
inline SceneManager& Scenes() { return Engine::current().scenes(); }

}  // namespace engine
