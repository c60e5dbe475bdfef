/*
 * Keeps a set of named animation states and turns play, fade and queue requests into poses and
 * messages over time. A request marks states and sets their weights, fades and times; advance then
 * does the rest in a fixed order: times and fades move, the pose is written, due events go out,
 * finished states end, and a queued state starts if nothing plays. The frame number stamped at a
 * state's start keeps it from moving in that same frame.
 */
#include "engine/anim/Animation.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/anim/AnimationSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace engine {

// [SECTION] States

AnimationState& Animation::addClip(AnimationClipRef clip, std::string name) {
  if (name.empty()) name = clip ? clip->name : "";
  AnimationState& s = addState(std::move(name), clip ? clip->length : 1.0f, clip ? clip->wrapMode : WrapMode::Once);
  // Set after addState, which clears the clip of the state it returns.
  s.clip = std::move(clip);
  return s;
}

AnimationState& Animation::addState(std::string name, float length, WrapMode wrapMode) {
  // A state of the same name is reused, so references handed out earlier stay valid; its speed,
  // time, weight and enabled flag are kept while clip, length and wrap mode are replaced.
  AnimationState* s = state(name);
  if (!s) {
    states_.push_back(std::make_unique<AnimationState>());
    s = states_.back().get();
  }
  s->name = std::move(name);
  s->clip.reset();
  s->length = length;
  s->wrapMode = wrapMode;
  if (clip_.empty()) clip_ = s->name;
  return *s;
}

AnimationState* Animation::state(std::string_view name) {
  for (auto& s : states_)
    if (s->name == name) return s.get();
  return nullptr;
}

AnimationState* Animation::require(std::string_view name) {
  AnimationState* s = state(name);
  if (!s) logWarning("Animation on \"" + this->name() + "\": no state named \"" + std::string(name) + "\"");
  return s;
}

void Animation::setClip(std::string_view name) {
  if (require(name)) clip_ = std::string(name);
}

// [SECTION] Playing

void Animation::start(AnimationState& s) {
  s.enabled = true;
  // Backwards play begins at the end: length 2 at speed -1 runs from 2 down to 0.
  s.time = s.speed < 0 ? s.length : 0;
  // Events are due after this time, so -1 lets an event at time 0 be sent.
  s.eventTime = -1;
  s.startFrame = Engine::current().clock().frame;
}

// Leaves the time alone; callers that want a rewind set it themselves.
void Animation::end(AnimationState& s) {
  s.enabled = false;
  s.weight = 0;
  s.fadeRate = 0;
}

bool Animation::play() { return !clip_.empty() && play(clip_); }

bool Animation::play(std::string_view name) {
  AnimationState* target = require(name);
  if (!target) return false;
  for (auto& s : states_)
    if (s.get() != target && s->enabled) {
      end(*s);
      s->time = 0;
    }
  // A state that is already enabled keeps its time, so repeating play does not restart it.
  if (!target->enabled) start(*target);
  target->weight = 1;
  target->fadeTarget = 1;
  target->fadeRate = 0;
  queued_.clear();
  return true;
}

bool Animation::crossFade(std::string_view name, float fadeLength) {
  // Also keeps the division below from meeting zero.
  if (fadeLength <= 0) return play(name);
  AnimationState* target = require(name);
  if (!target) return false;
  const float rate = 1.0f / fadeLength;
  // A state still playing, even one fading out, goes on from its present time and weight.
  if (!target->enabled) {
    start(*target);
    target->weight = 0;
  }
  target->fadeTarget = 1;
  target->fadeRate = target->weight < 1 ? rate : 0;
  for (auto& s : states_)
    if (s.get() != target && s->enabled) {
      s->fadeTarget = 0;
      // The others lose weight at this same rate: a fade of 0.5 s gives 2 per second, so a state
      // at weight 0.5 is gone after 0.25 s.
      s->fadeRate = rate;
    }
  queued_.clear();
  return true;
}

bool Animation::playQueued(std::string_view name) {
  if (!require(name)) return false;
  if (!isPlaying()) return play(name);
  // Waits until advance finds no state enabled. Looping and ClampForever states do not end by
  // time, so behind them it waits until they are stopped by name.
  queued_.emplace_back(name);
  return true;
}

void Animation::stop() {
  for (auto& s : states_) {
    end(*s);
    s->time = 0;
  }
  queued_.clear();
}

// Quiet on an unknown name, and the queue stays, so the next advance may start a queued state.
void Animation::stop(std::string_view name) {
  if (AnimationState* s = state(name)) {
    end(*s);
    s->time = 0;
  }
}

bool Animation::isPlaying(std::string_view name) const {
  for (const auto& s : states_)
    if (s->name == name) return s->enabled;
  return false;
}

bool Animation::isPlaying() const {
  return std::any_of(states_.begin(), states_.end(), [](const auto& s) { return s->enabled; });
}

// [SECTION] Advancing, in game time

namespace {

// Frame times summed in floating point land a hair short of the length: count that as the end.
constexpr float kTimeSlack = 1e-5f;

bool pastEnd(const AnimationState& s) { return s.speed >= 0 ? s.time >= s.length - kTimeSlack : s.time <= kTimeSlack; }

}  // namespace

void Animation::sendEvents(AnimationState& s) {
  if (!s.clip || s.clip->events.empty()) {
    s.eventTime = s.time;
    return;
  }
  const float from = s.eventTime, to = s.time;
  const float length = s.clip->length;
  // Stored before any message goes out, so a handler that stops and replays this state keeps the
  // -1 that start sets.
  s.eventTime = to;
  if (to <= from) return;
  for (const AnimationClip::Event& e : s.clip->events) {
    int times = 0;
    if (s.wrapMode == WrapMode::Loop && length > 0) {
      // Every pass of the event's time within (from, to], loop by loop (a long frame may pass several).
      const double kFirst = std::max(0.0, std::floor(double(from - e.time) / length) + 1);
      // With length 2, an event at 0.5 and a step from 1.9 to 4.6, the first pass is 1 and the
      // last 2: two messages, for 2.5 and 4.5. The clamp limits one call to 16 per event.
      const double kLast = std::floor((to - e.time) / length);
      times = static_cast<int>(std::clamp(kLast - kFirst + 1, 0.0, 16.0));
    } else {
      times = e.time > from && e.time <= to ? 1 : 0;
    }
    for (int i = 0; i < times && !destroyed(); ++i)
      gameObject().sendMessage(e.method, e.argument);
  }
}

void Animation::advance(float dt) {
  // While culled, times, fades, events and the queue all stand still.
  if (cullingType == Culling::BasedOnRenderers && visibilityTest && !visibilityTest(gameObject())) return;
  const std::uint64_t frame = Engine::current().clock().frame;
  for (auto& owned : states_) {
    AnimationState& s = *owned;
    if (!s.enabled) continue;
    if (s.startFrame < frame) s.time += dt * s.speed;  // a state started this frame stands at 0
    if (s.fadeRate > 0) {
      const float step = s.fadeRate * dt;
      // Stops exactly on the target, which the equality test below relies on: 0.8 plus a step of
      // 0.4 gives 1, not 1.2.
      s.weight = s.fadeTarget > s.weight ? std::min(s.fadeTarget, s.weight + step) : std::max(s.fadeTarget, s.weight - step);
      if (s.weight == s.fadeTarget) s.fadeRate = 0;
    }
    // Snaps both ways: 1.02 of length 1 falls back to 1, and a time within the slack rises to 1,
    // so an event at the very end is still sent.
    if (s.wrapMode == WrapMode::Once && pastEnd(s)) s.time = s.speed >= 0 ? s.length : 0;
  }
  // Pose first (a once-state's last frame shows its end pose), then events, then endings.
  sample();
  // By index: a message handler may add states.
  for (std::size_t i = 0; i < states_.size() && !destroyed(); ++i)
    if (states_[i]->enabled) sendEvents(*states_[i]);
  if (destroyed()) return;
  for (auto& owned : states_) {
    AnimationState& s = *owned;
    if (!s.enabled) continue;
    // The target is tested too, so a state fading in that still has weight 0 is not ended.
    const bool faded = s.fadeTarget == 0 && s.weight <= 0;
    if (faded) {
      end(s);
      s.time = 0;
    } else if (s.wrapMode == WrapMode::Once && pastEnd(s)) {
      end(s);  // the time stays at the end: normalizedTime reads 1 once it has played through
    }
  }
  // Runs after the endings, so the next state starts in the frame the last one stopped; its own
  // pose is first written by the following advance.
  if (!queued_.empty() && !isPlaying()) {
    const std::string next = queued_.front();
    queued_.erase(queued_.begin());
    if (AnimationState* s = state(next)) {
      start(*s);
      s->weight = 1;
      s->fadeTarget = 1;
      s->fadeRate = 0;
    }
  }
}

void Animation::sample() {
  PoseMix mix(transform());
  for (const auto& s : states_)
    if (s->enabled && s->clip) mix.add(*s->clip, s->time, s->weight);
  mix.apply();
}

// [SECTION] Lifecycle

void Animation::onStart() {
  // A state played before the start is not replaced by the default.
  if (playAutomatically && !clip_.empty() && !isPlaying()) play(clip_);
}

void Animation::onEnable() { AnimationSystem::current().add(*this); }

void Animation::onDisable() {
  // findSystem: while the engine shuts down no system is made again.
  if (auto* s = Engine::current().findSystem<AnimationSystem>()) s->remove(*this);
}

void Animation::describe(nlohmann::json& out) const {
  nlohmann::json playing = nlohmann::json::array();
  for (const auto& s : states_)
    if (s->enabled) playing.push_back({{"state", s->name}, {"normalizedTime", s->normalizedTime()}, {"weight", s->weight}});
  out["clip"] = clip_;
  out["playing"] = playing;
}

}  // namespace engine
