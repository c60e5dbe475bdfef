/*
 * Steps a machine of named states and writes the pose it arrives at. Two slots hold the playback:
 * current_ is the state being played or left, and next_ is filled while a blend runs, so an empty
 * next_ name means no transition. Triggers, bools, floats and ints are all stored as one float.
 * advance moves the slots' times, finishes a due blend, takes at most one ready transition and
 * then mixes the clips. Slots refer to states by name and look them up when needed, so states_ may
 * grow between calls.
 */
#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/anim/AnimationSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace engine {

// [SECTION] Building

Animator::State& Animator::addState(std::string name, float length, bool loop) {
  // A name already taken is overwritten in place, which resets its clip and speed. The returned
  // reference points into a vector, so finish with it before adding another state.
  auto it = std::find_if(states_.begin(), states_.end(), [&](const State& s) { return s.name == name; });
  if (it == states_.end()) {
    states_.push_back({});
    it = states_.end() - 1;
  }
  *it = State{std::move(name), nullptr, length, loop, 1};
  if (default_.empty()) default_ = it->name;
  return *it;
}

Animator::State& Animator::addState(std::string name, AnimationClipRef clip) {
  // Length and looping are copied now, so later edits to the clip's fields do not reach the state.
  // A null clip gives a one-second state, and ClampForever counts as not looping.
  const float length = clip ? clip->length : 1.0f;
  const bool loop = clip && clip->wrapMode == WrapMode::Loop;
  State& s = addState(std::move(name), length, loop);
  s.clip = std::move(clip);
  return s;
}

void Animator::setDefaultState(std::string_view name) {
  // Takes effect when a machine without a current state starts, in onWake or the first advance; a
  // running one is not moved.
  if (findState(name)) default_ = std::string(name);
  else warn("no state named \"" + std::string(name) + "\"");
}

void Animator::addParameter(std::string name, ParameterType type, float initial) {
  parameters_[std::move(name)] = {type, type == ParameterType::Trigger ? 0.0f : initial};
}

Animator::Transition& Animator::addTransition(std::string from, std::string to) {
  // The order of adding is the priority: advance takes the first ready transition. The reference
  // holds until the next call, which may move the vector's contents.
  transitions_.push_back({});
  transitions_.back().from = std::move(from);
  transitions_.back().to = std::move(to);
  return transitions_.back();
}

const Animator::State* Animator::findState(std::string_view name) const {
  for (const State& s : states_)
    if (s.name == name) return &s;
  return nullptr;
}

// [SECTION] Parameters

void Animator::warn(const std::string& what) const {
  // Once per text: parameters are often set every frame.
  if (warned_.insert(what).second) logWarning("Animator on \"" + name() + "\": " + what);
}

Animator::Parameter* Animator::parameter(std::string_view name, ParameterType type) {
  const auto it = parameters_.find(std::string(name));
  if (it == parameters_.end()) {
    warn("no parameter named \"" + std::string(name) + "\"");
    return nullptr;
  }
  if (it->second.type != type) {
    warn("parameter \"" + std::string(name) + "\" is of another type");
    return nullptr;
  }
  return &it->second;
}

const Animator::Parameter* Animator::parameter(std::string_view name) const {
  const auto it = parameters_.find(std::string(name));
  return it == parameters_.end() ? nullptr : &it->second;
}

void Animator::setTrigger(std::string_view name) {
  if (Parameter* p = parameter(name, ParameterType::Trigger)) p->value = 1;
}

void Animator::resetTrigger(std::string_view name) {
  if (Parameter* p = parameter(name, ParameterType::Trigger)) p->value = 0;
}

void Animator::setBool(std::string_view name, bool value) {
  if (Parameter* p = parameter(name, ParameterType::Bool)) p->value = value ? 1.0f : 0.0f;
}

void Animator::setFloat(std::string_view name, float value) {
  if (Parameter* p = parameter(name, ParameterType::Float)) p->value = std::isfinite(value) ? value : 0.0f;
}

void Animator::setInt(std::string_view name, int value) {
  if (Parameter* p = parameter(name, ParameterType::Int)) p->value = static_cast<float>(value);
}

bool Animator::boolValue(std::string_view name) const {
  const Parameter* p = parameter(name);
  return p && p->value != 0;
}

float Animator::floatValue(std::string_view name) const {
  const Parameter* p = parameter(name);
  return p ? p->value : 0.0f;
}

int Animator::intValue(std::string_view name) const {
  const Parameter* p = parameter(name);
  return p ? static_cast<int>(std::lround(p->value)) : 0;
}

bool Animator::triggerSet(std::string_view name) const {
  const Parameter* p = parameter(name);
  return p && p->type == ParameterType::Trigger && p->value != 0;
}

// [SECTION] The machine

float Animator::normalized(const Playing& slot) const {
  const State* s = findState(slot.name);
  if (!s) return 0;
  // A state without length counts as finished, so an exit time of 1 is met at once. Otherwise 5 s
  // in a 2 s state reads 2.5 when looping and 1 when not.
  if (s->length <= 0) return 1;
  const float n = slot.time / s->length;
  return s->loop ? n : std::min(n, 1.0f);
}

float Animator::normalizedTime() const { return normalized(current_); }

void Animator::enter(Playing& slot, const State& s, float normalizedTime) {
  slot.name = s.name;
  slot.time = normalizedTime * s.length;
  // stepTime compares this stamp with the clock, so the state keeps its starting time for this
  // frame and moves from the next one.
  slot.startFrame = Engine::current().clock().frame;
}

void Animator::stepTime(Playing& slot, float dt) const {
  const State* s = findState(slot.name);
  if (!s || slot.startFrame >= Engine::current().clock().frame) return;  // entered this frame: stands at 0
  slot.time += dt * s->speed;
  // Stopping at the length lets normalized reach exactly 1, which the default exitTime needs: 0.49
  // s plus 0.02 s in a 0.5 s state becomes 0.5, not 0.51.
  if (!s->loop && s->length > 0) slot.time = std::min(slot.time, s->length);
}

bool Animator::holds(const Condition& c) const {
  const Parameter* p = parameter(c.parameter);
  // An unknown parameter fails whatever the mode, IfNot included.
  if (!p) return false;
  switch (c.mode) {
    case Condition::Mode::If: return p->value != 0;
    case Condition::Mode::IfNot: return p->value == 0;
    case Condition::Mode::Greater: return p->value > c.threshold;
    case Condition::Mode::Less: return p->value < c.threshold;
    case Condition::Mode::Equals: return p->value == c.threshold;
    case Condition::Mode::NotEqual: return p->value != c.threshold;
  }
  return false;
}

bool Animator::ready(const Transition& t) const {
  if (!t.from.empty() && t.from != current_.name) return false;
  if (t.to == current_.name && !t.canTransitionToSelf) return false;
  if (t.conditions.empty() && !t.hasExitTime) return false;  // would fire every frame: never taken
  // A looping state's time keeps growing, so an exitTime of 0.9 stays met from 0.9 on, through
  // later loops too.
  if (t.hasExitTime && normalized(current_) < t.exitTime) return false;
  return std::all_of(t.conditions.begin(), t.conditions.end(), [&](const Condition& c) { return holds(c); });
}

bool Animator::play(std::string_view state, float normalizedTime) {
  const State* s = findState(state);
  if (!s) {
    warn("no state named \"" + std::string(state) + "\"");
    return false;
  }
  enter(current_, *s, normalizedTime);
  next_ = {};
  return true;
}

bool Animator::crossFade(std::string_view state, float duration) {
  if (duration <= 0) return play(state);
  const State* s = findState(state);
  if (!s) {
    warn("no state named \"" + std::string(state) + "\"");
    return false;
  }
  enter(next_, *s, 0);
  transitionTime_ = 0;
  transitionDuration_ = duration;
  return true;
}

void Animator::advance(float dt) {
  if (states_.empty()) return;
  if (current_.name.empty()) play(default_);
  const float step = dt * speed;
  stepTime(current_, step);

  if (isInTransition()) {
    stepTime(next_, step);
    transitionTime_ += step;
    if (transitionTime_ >= transitionDuration_ - 1e-5f) {  // slack: summed frame times land a hair short
      // The new state keeps the time it gathered while blending, so its clip goes on without a
      // jump back.
      current_ = next_;
      next_ = {};
    }
  }
  // Tested afresh, so a transition can follow in the same frame that a blend ended. While a blend
  // runs no transition is looked at, and triggers set meanwhile wait.
  if (!isInTransition()) {
    for (const Transition& t : transitions_) {
      if (!ready(t)) continue;
      // The triggers the transition used are spent.
      for (const Condition& c : t.conditions)
        if (auto it = parameters_.find(c.parameter); it != parameters_.end() && it->second.type == ParameterType::Trigger)
          it->second.value = 0;
      if (const State* to = findState(t.to)) {
        if (t.duration > 0) {
          enter(next_, *to, 0);
          transitionTime_ = 0;
          transitionDuration_ = t.duration;
        } else {
          enter(current_, *to, 0);
        }
      } else {
        warn("transition to unknown state \"" + t.to + "\"");
      }
      break;
    }
  }

  // The pose: the current state's clip, blended into the next one's during a transition.
  PoseMix mix(transform());
  // 0.1 s into a 0.25 s transition gives 0.4, so the clips weigh 0.6 and 0.4. A state without a
  // clip adds nothing, and its share stays with the object's current pose.
  const float blend = isInTransition() && transitionDuration_ > 0 ? clamp01(transitionTime_ / transitionDuration_) : 0;
  if (const State* s = findState(current_.name); s && s->clip) mix.add(*s->clip, current_.time, 1 - blend);
  if (isInTransition())
    if (const State* s = findState(next_.name); s && s->clip) mix.add(*s->clip, next_.time, blend);
  mix.apply();
}

// [SECTION] Lifecycle

void Animator::onWake() {
  // A state chosen by play before waking is kept. If no state exists yet, advance starts the
  // default one later.
  if (current_.name.empty() && !default_.empty()) play(default_);
}

void Animator::onEnable() { AnimationSystem::current().add(*this); }

void Animator::onDisable() {
  // findSystem: while the engine shuts down no system is made again.
  if (auto* s = Engine::current().findSystem<AnimationSystem>()) s->remove(*this);
}

void Animator::describe(nlohmann::json& out) const {
  out["state"] = current_.name;
  out["normalizedTime"] = normalizedTime();
  if (isInTransition()) out["next"] = next_.name;
}

}  // namespace engine
