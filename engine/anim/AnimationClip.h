#pragma once
// An animation clip: a length, a wrap mode, keyframed transform tracks (position,
// rotation as Euler degrees, scale) of the animated object or of a child named by its
// path ("Model/Bolt"), float curves that set any value through a function (an image's
// alpha), and events that send a message by name to the animated object at a time.

#include <any>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class GameObject;
class Transform;

enum class WrapMode {
  Once,          // plays to the end and stops (its normalized time then reads 1)
  Loop,          // starts again at the end (normalized time keeps growing: 2.5 is halfway through the third loop)
  ClampForever,  // holds the last pose and keeps playing
};

class AnimationClip {
 public:
  enum class Property { Position, Rotation, Scale };
  struct Key {
    float time;  // seconds
    vec3 value;  // local position, local Euler angles in degrees, or local scale
  };
  struct Track {
    std::string path;  // "" for the animated object itself
    Property property;
    std::vector<Key> keys;  // by time
  };
  struct FloatKey {
    float time;
    float value;
  };
  struct Curve {
    std::string path;
    std::function<void(GameObject&, float)> apply;
    std::vector<FloatKey> keys;
  };
  struct Event {
    float time;
    std::string method;
    std::any argument;
  };

  AnimationClip(std::string name, float length, WrapMode wrapMode = WrapMode::Once)
      : name(std::move(name)), length(length), wrapMode(wrapMode) {}

  std::string name;
  /// Seconds.
  float length;
  WrapMode wrapMode;
  std::vector<Track> tracks;
  std::vector<Curve> curves;
  std::vector<Event> events;

  /// Adds a key to the track of this path and property (made when missing); keys stay in time order.
  AnimationClip& key(const std::string& path, Property property, float time, vec3 value);
  /// Adds a float curve that calls `apply` on the object at `path` with the sampled value.
  AnimationClip& curve(std::string path, std::function<void(GameObject&, float)> apply, std::vector<FloatKey> keys);
  /// Sends the message `method` (with `argument`) to the animated object when the time passes `time`.
  AnimationClip& event(float time, std::string method, std::any argument = {});

  /// The track's value at `time` (linear between keys, held before the first and after the last).
  static vec3 sample(const Track& track, float time);
  static float sample(const Curve& curve, float time);
  /// Where in the clip a state's time falls, by the wrap mode.
  float localTime(float time) const;
};

using AnimationClipRef = std::shared_ptr<AnimationClip>;

/// Blends the poses of several clips (weights of states that cross-fade) and writes them.
class PoseMix {
 public:
  explicit PoseMix(Transform& root) : root_(root) {}
  /// Adds the clip's pose at `time` (a state's time) with this weight.
  void add(const AnimationClip& clip, float time, float weight);
  /// Writes the blended pose; where the weights sum to less than 1 the current pose keeps the rest.
  void apply();

 private:
  struct Slot {
    Transform* target;
    AnimationClip::Property property;
    float weight = 0;
    vec3 sum{0.0f};
    vec4 rotation{0.0f};  // weighted quaternion sum
  };
  struct CurveSlot {
    const AnimationClip::Curve* curve;
    GameObject* target;
    float value;
    float weight;
  };
  Transform* resolve(const std::string& path) const;
  Transform& root_;
  std::vector<Slot> slots_;
  std::vector<CurveSlot> curves_;
};

}  // namespace engine
