/*
 * Stores keyed tracks, curves and events in a clip, reads their values at a time, and blends
 * several clips into one pose. PoseMix works in two steps: add gathers weighted values per target
 * for each clip, and apply divides them out, writes them to the transforms and clears the mix for
 * the next use. Nothing moves until apply runs, and the clips added must live until then because
 * curve slots point into them.
 */
#include "engine/anim/AnimationClip.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace engine {

AnimationClip& AnimationClip::key(const std::string& path, Property property, float time, vec3 value) {
  auto it = std::find_if(tracks.begin(), tracks.end(),
                         [&](const Track& t) { return t.path == path && t.property == property; });
  if (it == tracks.end()) {
    tracks.push_back({path, property, {}});
    it = tracks.end() - 1;
  }
  auto& keys = it->keys;
  // Keeps the keys sorted whatever order they are given in, as interpolate needs. A key at an
  // existing time goes after the older one, which makes a jump there.
  keys.insert(std::upper_bound(keys.begin(), keys.end(), time, [](float t, const Key& k) { return t < k.time; }),
              Key{time, value});
  return *this;
}

AnimationClip& AnimationClip::curve(std::string path, std::function<void(GameObject&, float)> apply,
                                    std::vector<FloatKey> keys) {
  // Stable, so keys sharing a time keep the caller's order and the later one wins from that time
  // on.
  std::stable_sort(keys.begin(), keys.end(), [](const FloatKey& a, const FloatKey& b) { return a.time < b.time; });
  curves.push_back({std::move(path), std::move(apply), std::move(keys)});
  return *this;
}

AnimationClip& AnimationClip::event(float time, std::string method, std::any argument) {
  // A plain C string is stored as std::string, so the event owns its text. The pointer must not be
  // null.
  if (const char* const* s = std::any_cast<const char*>(&argument)) argument = std::string(*s);
  events.push_back({time, std::move(method), std::move(argument)});
  return *this;
}

namespace {

// Linear between the two keys around the time, and held at the first or last value outside them.
// Keys of 10 at 1 s and 20 at 3 s give 12.5 at 1.5 s. The two early returns ensure that hi is
// neither the first key nor past the end, so hi - 1 exists.
template <class K, class V>
V interpolate(const std::vector<K>& keys, float time, V none) {
  if (keys.empty()) return none;
  if (time <= keys.front().time) return keys.front().value;
  if (time >= keys.back().time) return keys.back().value;
  const auto hi = std::upper_bound(keys.begin(), keys.end(), time, [](float t, const K& k) { return t < k.time; });
  const auto lo = hi - 1;
  const float span = hi->time - lo->time;
  const float f = span > 0 ? (time - lo->time) / span : 1.0f;
  return lo->value + (hi->value - lo->value) * f;
}

}  // namespace

// Rotation tracks are interpolated here as Euler angles and become quaternions only in
// PoseMix::add, so a large turn passes through the angles between its keys.
vec3 AnimationClip::sample(const Track& track, float time) { return interpolate(track.keys, time, vec3(0.0f)); }

float AnimationClip::sample(const Curve& curve, float time) { return interpolate(curve.keys, time, 0.0f); }

float AnimationClip::localTime(float time) const {
  if (length <= 0) return 0;
  switch (wrapMode) {
    case WrapMode::Loop: {
      const float t = std::fmod(time, length);
      // fmod keeps the sign: with length 2, a time of 5 gives 1, and -0.5 becomes 1.5.
      return t < 0 ? t + length : t;
    }
    case WrapMode::Once:
    case WrapMode::ClampForever:
      break;
  }
  return std::clamp(time, 0.0f, length);
}

// [SECTION] Blending

Transform* PoseMix::resolve(const std::string& path) const {
  if (path.empty()) return &root_;
  return root_.find(path);
}

void PoseMix::add(const AnimationClip& clip, float time, float weight) {
  if (weight <= 0) return;
  const float t = clip.localTime(time);
  for (const AnimationClip::Track& track : clip.tracks) {
    Transform* target = resolve(track.path);
    if (!target || track.keys.empty()) continue;  // a missing child: that part does not move
    // One slot per transform and property, so clips that move the same part meet in one sum.
    auto slot = std::find_if(slots_.begin(), slots_.end(),
                             [&](const Slot& s) { return s.target == target && s.property == track.property; });
    if (slot == slots_.end()) {
      slots_.push_back({target, track.property});
      slot = slots_.end() - 1;
    }
    const vec3 v = AnimationClip::sample(track, t);
    slot->weight += weight;
    if (track.property == AnimationClip::Property::Rotation) {
      const quat q = eulerToQuat(v);
      vec4 qv(q.x, q.y, q.z, q.w);
      // q and -q are the same rotation, but added with opposite signs they would cancel out.
      if (glm::dot(qv, slot->rotation) < 0) qv = -qv;  // the short way round
      slot->rotation += qv * weight;
    } else {
      slot->sum += v * weight;
    }
  }
  for (const AnimationClip::Curve& curve : clip.curves) {
    Transform* target = resolve(curve.path);
    if (!target || !curve.apply || curve.keys.empty()) continue;
    // Matched by the curve's address: the same clip added twice blends, while curves of different
    // clips each make their own call.
    auto slot = std::find_if(curves_.begin(), curves_.end(), [&](const CurveSlot& s) {
      return s.target == &target->gameObject() && s.curve == &curve;
    });
    const float v = AnimationClip::sample(curve, t);
    if (slot == curves_.end())
      curves_.push_back({&curve, &target->gameObject(), v * weight, weight});
    else {
      slot->value += v * weight;
      slot->weight += weight;
    }
  }
}

void PoseMix::apply() {
  for (const Slot& s : slots_) {
    Transform& t = *s.target;
    // A clip at 8 with weight 0.25 over a current 4 gives 2 + 3 = 5. Two clips of weight 1 give w
    // = 2 and no rest, which is their average.
    const float w = std::max(s.weight, 1.0f);
    const float rest = 1.0f - std::min(s.weight, 1.0f);  // the current pose keeps what the clips leave
    switch (s.property) {
      case AnimationClip::Property::Position:
        t.setLocalPosition((s.sum + t.localPosition() * rest) / w);
        break;
      case AnimationClip::Property::Scale:
        t.setLocalScale((s.sum + t.localScale() * rest) / w);
        break;
      case AnimationClip::Property::Rotation: {
        const quat cur = t.localRotation();
        vec4 sum = s.rotation;
        vec4 c(cur.x, cur.y, cur.z, cur.w);
        if (glm::dot(c, sum) < 0) c = -c;
        sum += c * rest;
        // Normalising takes the place of dividing by w. A sum near zero has no direction, so the
        // current rotation stays.
        if (glm::length(sum) > 1e-6f) t.setLocalRotation(glm::normalize(quat(sum.w, sum.x, sum.y, sum.z)));
        break;
      }
    }
  }
  // A curve can be written but not read back, so no current value is mixed in: a single curve at
  // weight 0.2 applies its full value.
  for (const CurveSlot& c : curves_)
    if (c.weight > 0) c.curve->apply(*c.target, c.value / c.weight);
  slots_.clear();
  curves_.clear();
}

}  // namespace engine
