/*
 * Connects a component to its object and to the current engine. Transform and name come from the
 * owner, while delayed calls and routines are passed to Engine, which keeps the queues and checks
 * ownership. Starting by name goes through the virtual methods() table, so a class without its own
 * table has nothing to start that way.
 */
#include "engine/core/Component.h"

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace engine {

Transform& Component::transform() const { return owner_->transform(); }
const std::string& Component::name() const { return owner_->name(); }

void Component::setEnabled(bool on) {
  if (on == enabled_) return;
  // Disabling on an active object leaves routines and delayed calls running; deactivate() stops
  // routines only when the object itself is inactive.
  if (!on && !torn_down_ && woken_ && owner_->activeInHierarchy()) {
    // deactivate() runs the disable callback only for an enabled component: call it first.
    Engine::current().deactivate(*this);
    enabled_ = false;
    return;
  }
  // Set before activate(), which runs onEnable only if the flag is already true. On an inactive
  // object just the flag changes.
  enabled_ = on;
  if (torn_down_ || !owner_->activeInHierarchy()) return;
  if (on) Engine::current().activate(*this);
}

bool Component::isActiveAndEnabled() const {
  return enabled_ && !torn_down_ && owner_->activeInHierarchy();
}

void Component::invoke(std::string_view method, float delay) {
  // A negative repeat marks a single call; runDelayedCalls() requeues only repeats above 0.
  Engine::current().schedule(*this, method, delay, -1.0f);
}
void Component::invokeRepeating(std::string_view method, float delay, float rate) {
  // At game time 10, delay 1 and rate 0.5 give calls due at 11, 11.5 and 12. A rate of 0 runs
  // once.
  Engine::current().schedule(*this, method, delay, rate);
}
void Component::cancelInvoke(std::string_view method) { Engine::current().cancel(*this, method); }
bool Component::isInvoking(std::string_view method) const { return Engine::current().isScheduled(*this, method); }

RoutineId Component::startRoutine(Routine routine) { return Engine::current().start(*this, std::move(routine)); }

RoutineId Component::startRoutine(std::string_view method, std::any arg) {
  const MethodTable::Method* m = methods().find(method);
  if (!m || !m->routine) {
    logWarning(std::string("Routine \"") + std::string(method) + "\" is not a routine of " + typeName() + " on \"" +
        name() + "\"");
    return {};
  }
  // The name is stored so that stopRoutine(method) can match it; routines started from a Routine
  // object carry an empty name.
  return Engine::current().start(*this, m->routine(*this, arg.has_value() ? &arg : nullptr), std::string(method));
}

void Component::stopRoutine(RoutineId id) { Engine::current().stop(*this, id); }
void Component::stopRoutine(std::string_view method) { Engine::current().stop(*this, method); }
void Component::stopAllRoutines() { Engine::current().stopAll(*this); }

const MethodTable& Component::methods() const {
  static const MethodTable none;
  return none;
}

std::string Component::typeName() const {
  if (const std::string& n = methods().className(); !n.empty()) return n;
  return typeNameOf(typeid(*this));
}

void Component::describe(nlohmann::json&) const {}

void logCallbackFailure(const Component& c, const char* what, const char* reason) {
  logError(c.typeName() + "." + what + " on \"" + c.name() + "\" failed" + (reason ? std::string(": ") + reason : ""));
}

}  // namespace engine
