#pragma once
// An animator: a state machine of named states (each with an optional clip or a length),
// parameters (triggers, bools, floats, ints) and transitions between states taken when
// their conditions hold (and, with an exit time, once the state has played that far).
// It runs in game time after the per-frame callbacks, so a trigger set in a frame's
// callbacks moves the machine in that frame. A trigger stays set until a transition uses it
// or it is reset.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/core/Component.h"

namespace engine {

class Animator : public Component {
 public:
  enum class ParameterType { Trigger, Bool, Float, Int };
  struct Condition {
    enum class Mode { If, IfNot, Greater, Less, Equals, NotEqual };
    std::string parameter;
    Mode mode = Mode::If;  // If / IfNot: a trigger or bool is set / not set
    float threshold = 0;
  };
  struct State {
    std::string name;
    AnimationClipRef clip;
    float length = 1;  // seconds (the clip's length when there is a clip)
    bool loop = false;
    float speed = 1;
  };
  struct Transition {
    std::string from;  // empty: from any state
    std::string to;
    std::vector<Condition> conditions;
    bool hasExitTime = false;
    float exitTime = 1;  // normalized time of `from` after which it may be taken
    float duration = 0;  // seconds of blending into `to`
    bool canTransitionToSelf = false;

    /// Adds a condition (for chaining while building).
    Transition& when(std::string parameter, Condition::Mode mode = Condition::Mode::If, float threshold = 0) {
      conditions.push_back({std::move(parameter), mode, threshold});
      return *this;
    }
  };

  /// Playback speed of the whole machine.
  float speed = 1;

  // [SECTION] Building (scene builders)
  /// Adds a state of this length; the first state added is where the machine starts.
  State& addState(std::string name, float length = 1, bool loop = false);
  /// Adds a state that plays a clip (its length and whether it loops come from the clip).
  State& addState(std::string name, AnimationClipRef clip);
  void setDefaultState(std::string_view name);
  void addParameter(std::string name, ParameterType type, float initial = 0);
  /// Adds a transition; `from` empty means from any state. Conditions are added with when().
  Transition& addTransition(std::string from, std::string to);

  // [SECTION] Parameters (unknown names and wrong types are logged once and ignored)
  void setTrigger(std::string_view name);
  void resetTrigger(std::string_view name);
  void setBool(std::string_view name, bool value);
  void setFloat(std::string_view name, float value);
  void setInt(std::string_view name, int value);
  bool boolValue(std::string_view name) const;
  float floatValue(std::string_view name) const;
  int intValue(std::string_view name) const;
  /// Whether the trigger is set and not yet used.
  bool triggerSet(std::string_view name) const;

  // [SECTION] State
  /// The state the machine is in (during a transition, the one it leaves).
  const std::string& currentStateName() const { return current_.name; }
  bool isInState(std::string_view name) const { return current_.name == name; }
  /// Normalized time of the current state (grows past 1 when looping, stops at 1 otherwise).
  float normalizedTime() const;
  bool isInTransition() const { return !next_.name.empty(); }
  /// The state a transition goes to, or "".
  const std::string& nextStateName() const { return next_.name; }
  /// Jumps to a state at a normalized time, ending any transition; an unknown name is logged.
  bool play(std::string_view state, float normalizedTime = 0);
  /// Blends into a state over `duration` seconds.
  bool crossFade(std::string_view state, float duration);

  /// Advances the machine by `dt` game seconds and writes the pose (the animation system calls this).
  void advance(float dt);

  void onWake() override;
  void onEnable() override;
  void onDisable() override;
  std::string typeName() const override { return "Animator"; }
  void describe(nlohmann::json& out) const override;

 private:
  struct Parameter {
    ParameterType type;
    float value = 0;
  };
  struct Playing {
    std::string name;
    float time = 0;  // seconds
    std::uint64_t startFrame = 0;
  };
  const State* findState(std::string_view name) const;
  Parameter* parameter(std::string_view name, ParameterType type);
  const Parameter* parameter(std::string_view name) const;
  bool holds(const Condition& c) const;
  bool ready(const Transition& t) const;
  void enter(Playing& slot, const State& s, float normalizedTime);
  void stepTime(Playing& slot, float dt) const;
  float normalized(const Playing& slot) const;
  void warn(const std::string& what) const;

  std::vector<State> states_;
  std::vector<Transition> transitions_;
  std::unordered_map<std::string, Parameter> parameters_;
  std::string default_;
  Playing current_;
  Playing next_;
  float transitionTime_ = 0, transitionDuration_ = 0;
  mutable std::unordered_set<std::string> warned_;
};

}  // namespace engine
