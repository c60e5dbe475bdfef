#pragma once
// An animation player: named states, each playing a clip (or just a length, for code that
// only watches the time) at a speed, in game time. play starts a state alone; crossFade
// blends from the playing states to another over a time; the pose of the blended clips is
// written to the object and its children after the per-frame callbacks. A state started in
// a frame stands at time 0 in that frame and advances from the next.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/core/Component.h"

namespace engine {

struct AnimationState {
  std::string name;
  AnimationClipRef clip;  // may be empty: a timed state without a pose
  float length = 1;       // seconds
  WrapMode wrapMode = WrapMode::Once;
  float speed = 1;
  /// Seconds since the state started (grows past the length when looping).
  float time = 0;
  /// Blend weight 0..1.
  float weight = 0;
  bool enabled = false;

  /// time / length: 0 at the start, 1 at the end of the first play (a looping state keeps growing).
  float normalizedTime() const { return length > 0 ? time / length : (enabled ? 0.0f : 1.0f); }
  void setNormalizedTime(float n) { time = n * length; }

 private:
  friend class Animation;
  float fadeTarget = 1;
  float fadeRate = 0;  // weight per second; 0: no fade
  std::uint64_t startFrame = 0;
  float eventTime = -1;  // events up to this time have been sent
};

class Animation : public Component {
 public:
  /// When the animation runs: always, or only while its object is visible (see visibilityTest).
  enum class Culling { AlwaysAnimate, BasedOnRenderers };

  /// Plays the default clip when the component starts.
  bool playAutomatically = true;
  Culling cullingType = Culling::BasedOnRenderers;
  /// Installed by the renderer: whether an object is on screen. Without one everything counts as visible.
  static inline std::function<bool(const GameObject&)> visibilityTest;

  /// Adds (or replaces) a state playing `clip`, named like the clip unless a name is given; the first one is the default.
  AnimationState& addClip(AnimationClipRef clip, std::string name = {});
  /// Adds (or replaces) a state without a pose, of this length in seconds.
  AnimationState& addState(std::string name, float length, WrapMode wrapMode = WrapMode::Once);
  /// The state of this name, or nullptr (quiet).
  AnimationState* state(std::string_view name);
  const std::vector<std::unique_ptr<AnimationState>>& states() const { return states_; }

  /// The default state's name (what play() plays).
  const std::string& clip() const { return clip_; }
  /// Makes a state the default; an unknown name is logged and ignored.
  void setClip(std::string_view name);

  /// Plays the default state.
  bool play();
  /// Plays a state alone, stopping the others; a state already playing alone goes on where it is.
  /// An unknown name is logged and returns false.
  bool play(std::string_view name);
  /// Fades the state in over `fadeLength` seconds of game time and the others out (they stop when faded).
  bool crossFade(std::string_view name, float fadeLength = 0.3f);
  /// Plays the state when every playing state has stopped (at once when none plays).
  bool playQueued(std::string_view name);
  /// Stops every state and rewinds it.
  void stop();
  void stop(std::string_view name);
  bool isPlaying(std::string_view name) const;
  /// Some state is playing.
  bool isPlaying() const;
  /// Writes the pose of the playing states now.
  void sample();

  /// Advances the states by `dt` game seconds and writes the pose (the animation system calls this).
  void advance(float dt);

  void onStart() override;
  void onEnable() override;
  void onDisable() override;
  std::string typeName() const override { return "Animation"; }
  void describe(nlohmann::json& out) const override;

 private:
  AnimationState* require(std::string_view name);
  void start(AnimationState& s);
  void end(AnimationState& s);
  void sendEvents(AnimationState& s);

  std::vector<std::unique_ptr<AnimationState>> states_;
  std::string clip_;
  std::vector<std::string> queued_;
};

}  // namespace engine
