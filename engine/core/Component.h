#pragma once
// A behaviour attached to a scene object. The engine calls its callbacks in the frame
// order written down in Engine.cpp (Engine::runFrame). A component of an inactive object
// gets none of them. Wake and enable run when its object first becomes active (after the
// scene or template that made it has been built); start runs once, before the first
// per-frame call.

#include <any>
#include <string>
#include <string_view>

#include "engine/core/MethodTable.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

#include <nlohmann/json_fwd.hpp>

namespace engine {

class GameObject;
class Transform;
class Collider;

class Component : public Object {
 public:
  Component() = default;
  ~Component() override = default;

  GameObject& gameObject() const { return *owner_; }
  Transform& transform() const;
  /// The object's name.
  const std::string& name() const;

  bool enabled() const { return enabled_; }
  /// Enables or disables the component; runs enable/disable when its object is active.
  void setEnabled(bool on);
  /// Enabled, and its object active in the hierarchy.
  bool isActiveAndEnabled() const;

  /// The first component of type T on the same object, or nullptr.
  template <class T>
  T* getComponent() const;

  // [SECTION] Delayed calls by name, in game time
  /// Calls the member `method` (from methods()) after `delay` game seconds. An unknown name logs and does nothing.
  void invoke(std::string_view method, float delay);
  /// Calls `method` after `delay`, then every `rate` game seconds until cancelled.
  void invokeRepeating(std::string_view method, float delay, float rate);
  /// Cancels the pending calls of `method` (all of this component's when empty).
  void cancelInvoke(std::string_view method = {});
  bool isInvoking(std::string_view method = {}) const;

  // [SECTION] Timed routines
  /// Starts a routine owned by this component: it runs at once up to its first wait.
  RoutineId startRoutine(Routine routine);
  /// Starts the routine member of this name (from methods()); an unknown name logs and returns an empty id.
  RoutineId startRoutine(std::string_view method, std::any arg = {});
  void stopRoutine(RoutineId id);
  /// Stops every routine started by this name.
  void stopRoutine(std::string_view method);
  void stopAllRoutines();

  /// The name -> member table of this class; empty unless the class declares one.
  virtual const MethodTable& methods() const;
  /// The class name, for logs and the object-tree dump.
  virtual std::string typeName() const;
  /// The main fields, for the object-tree dump.
  virtual void describe(nlohmann::json& out) const;

  // [SECTION] Callbacks
  virtual void onWake() {}
  virtual void onEnable() {}
  virtual void onStart() {}
  virtual void onUpdate() {}
  /// Every fixed physics step, before the physics world steps.
  virtual void onPhysicsStep() {}
  virtual void onLateUpdate() {}
  /// Draws with the immediate-mode overlay (runs headless too).
  virtual void onOverlay() {}
  virtual void onDisable() {}
  virtual void onDestroy() {}
  virtual void onTriggerEnter(Collider&) {}
  virtual void onTriggerExit(Collider&) {}

 private:
  friend class GameObject;
  friend class Engine;

  GameObject* owner_ = nullptr;
  bool enabled_ = true;
  bool woken_ = false;
  bool started_ = false;
  bool torn_down_ = false;
  bool wakeQueued_ = false;
  int scheduled_ = 0;  // pending delayed calls and routines, so teardown skips the scan when 0
};

/// Logs that a callback of a component threw (what: the callback's name; reason may be null).
void logCallbackFailure(const Component& c, const char* what, const char* reason);

/// Runs one callback of game code; an exception is logged and the frame goes on.
template <class F>
void guardedCall(Component& c, const char* what, F&& f) {
  try {
    f();
  } catch (const std::exception& ex) {
    logCallbackFailure(c, what, ex.what());
  } catch (...) {
    logCallbackFailure(c, what, nullptr);
  }
}

}  // namespace engine

// GameObject completes Component's templates.
#include "engine/core/GameObject.h"
