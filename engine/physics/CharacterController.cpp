/*
 * Moves an upright capsule through the physics world by sweeping it, without making it a body. A
 * call to move first resolves overlaps, then runs up to three legs on one running position: up,
 * sideways, and back down. Mover performs the sweeps and gathers the contact flags of all legs.
 * The result is written to the transform, and the grounded state it leaves decides whether the
 * next move may step up.
 */
#include "engine/physics/CharacterController.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/ShapeMath.h"
#include "engine/physics/WorldImpl.h"

namespace engine {

namespace {

constexpr vec3 kUp(0, 1, 0);
constexpr float kTinyMove = 1e-6f;

// A move in three legs against the world: climb, walk, settle.
class Mover {
 public:
  // cosSlope is compared with the y of unit normals, so a larger y means flatter ground: a 45
  // degree limit accepts y from about 0.707 up.
  Mover(physics_detail::WorldImpl& w, const CharacterController& cc, float cosSlope)
      : world_(w), cc_(cc), cosSlope_(cosSlope), skin_(cc.skinWidth()) {}

  CharacterController::MoveResult result;

  /// Straight along `delta` until something is met; returns the distance travelled.
  float straight(vec3& pos, vec3 delta) {
    const float len = glm::length(delta);
    if (len < kTinyMove) return 0;
    physics_detail::SweepHit h;
    if (!world_.sweepCharacter(cc_, pos, pos + delta, h)) {
      pos += delta;
      return len;
    }
    // Stops one skin width short of the hit: a length of 0.5 hit at fraction 0.4 with skin 0.01
    // travels 0.19. The floor of zero prevents a backward step when the obstacle is already closer
    // than the skin.
    const float travel = std::max(0.0f, h.fraction * len - skin_);
    pos += delta * (travel / len);
    classify(h.normal);
    return travel;
  }

  /// Along `delta`, sliding along what is met. Walking: slopes too steep to walk block like
  /// walls. Settling: stops on the first walkable surface, slides down steep ones.
  void slide(vec3& pos, vec3 delta, bool settling) {
    // Each pass handles one contact. The limit ends the loop in corners where surfaces keep
    // deflecting the move; whatever distance is left is dropped.
    for (int i = 0; i < 4; ++i) {
      const float len = glm::length(delta);
      if (len < kTinyMove) return;
      physics_detail::SweepHit h;
      if (!world_.sweepCharacter(cc_, pos, pos + delta, h)) {
        pos += delta;
        return;
      }
      const vec3 dir = delta / len;
      const float travel = std::max(0.0f, h.fraction * len - skin_);
      pos += dir * travel;
      vec3 n = h.normal;
      const float ny = glm::dot(n, kUp);
      classify(n);
      if (settling && ny >= cosSlope_) return;
      // Sliding along a steep slope's real normal would carry the walker up it. Flattening the
      // normal turns the slope into a wall: at 60 degrees y is 0.5, below the 0.707 of a 45 degree
      // limit.
      if (!settling && ny > 0 && ny < cosSlope_) {
        const vec3 flat(n.x, 0, n.z);
        if (glm::length(flat) > 1e-4f) n = glm::normalize(flat);
      }
      // Removes the part of the remaining move that points into the surface. A rest of (1, 0, 0)
      // against normal (-0.8, 0, 0.6) becomes (0.36, 0, 0.48).
      const vec3 rest = dir * (len - travel);
      delta = rest - n * glm::dot(rest, n);
    }
  }

 private:
  // Flags are only ever set, so one move can report several sides. Slopes too steep to walk count
  // as sides, not as below.
  void classify(vec3 n) {
    const float ny = glm::dot(n, kUp);
    if (ny >= cosSlope_)
      result.below = true;
    else if (ny < -0.3f)
      result.above = true;
    else
      result.sides = true;
  }

  physics_detail::WorldImpl& world_;
  const CharacterController& cc_;
  float cosSlope_;
  float skin_;
};

}  // namespace

CharacterController::MoveResult CharacterController::move(vec3 displacement) {
  if (!physics_detail::finite(displacement)) {
    logWarning("CharacterController on \"" + name() + "\": move by a non-finite displacement; ignored");
    // Only last_ is cleared; grounded_ and velocity_ keep the values of the previous move.
    return last_ = MoveResult{};
  }
  Transform& t = transform();
  const float dt = Time::deltaTime();
  if (!inWorld()) {
    // Disabled or inactive: nothing to collide with.
    t.setPosition(t.position() + displacement);
    velocity_ = dt > 0 ? displacement / dt : vec3(0.0f);
    grounded_ = false;
    return last_ = MoveResult{};
  }
  physics_detail::WorldImpl& w = physics_detail::world();
  w.syncIfStale();
  const vec3 start = t.transformPoint(center_);
  vec3 pos = w.depenetrateCharacter(*this, start);
  Mover mover(w, *this, std::cos(glm::radians(slopeLimit_)));

  const float vertical = displacement.y;
  const vec3 walk(displacement.x, 0, displacement.z);
  const bool walking = glm::length(walk) > kTinyMove;
  // 1. Climb: by the step offset when walking from the ground, plus any upward part of the move.
  const float stepUp = walking && grounded_ ? stepOffset_ : 0.0f;
  // The distance really climbed is kept, since a ceiling may cut it short and the settling leg
  // must undo no more than that.
  const float climbed = mover.straight(pos, kUp * (stepUp + std::max(vertical, 0.0f)));
  // 2. Walk.
  if (walking) mover.slide(pos, walk, false);
  // 3. Settle: back down by the step taken, plus any downward part of the move.
  const float down = std::max(0.0f, climbed - vertical);
  // A grounded walk with vertical -0.05 that climbs 0.3 settles by up to 0.35; a rise of 0.2 that
  // climbs 0.5 settles by up to 0.3, keeping the rise.
  if (down > 0) mover.slide(pos, -kUp * down, true);

  // Measured from the point before overlaps were resolved, so that correction also reaches the
  // transform and the velocity.
  const vec3 moved = pos - start;
  t.setPosition(t.position() + moved);
  w.placeCharacter(*this);
  velocity_ = dt > 0 ? moved / dt : vec3(0.0f);
  // Comes from this move's contacts alone, so a character standing still remains grounded only
  // while the caller keeps passing some downward motion.
  grounded_ = mover.result.below;
  last_ = mover.result;
  return last_;
}

void CharacterController::setCenter(vec3 c) {
  if (!physics_detail::finite(c)) {
    logWarning("CharacterController on \"" + name() + "\": centre is not finite; ignored");
    return;
  }
  center_ = c;
  shapeChanged();
}

void CharacterController::setRadius(float r) {
  // Zero is refused here, whereas setHeight accepts it.
  if (!std::isfinite(r) || r <= 0) {
    logWarning("CharacterController on \"" + name() + "\": radius " + std::to_string(r) + " is not usable; kept " +
        std::to_string(radius_));
    return;
  }
  radius_ = r;
  shapeChanged();
}

void CharacterController::setHeight(float h) {
  if (!std::isfinite(h) || h < 0) {
    logWarning("CharacterController on \"" + name() + "\": height " + std::to_string(h) + " is not usable; kept " +
        std::to_string(height_));
    return;
  }
  height_ = h;
  shapeChanged();
}

// A non-finite angle is ignored without a log message; others are clamped to 0 to 90.
void CharacterController::setSlopeLimit(float degrees) {
  if (std::isfinite(degrees)) slopeLimit_ = std::clamp(degrees, 0.0f, 90.0f);
}

vec3 CharacterController::closestPoint(vec3 point) const {
  const glm::mat4 m = worldMatrix();
  const vec3 s = glm::abs(physics_detail::scaleOf(m));
  const float r = radius_ * std::max(s.x, s.z);
  // The segment runs along world up whatever the object's rotation. Height 2 and radius 0.5 at
  // scale 1 give 0.5; a height under twice the radius gives 0, a sphere.
  const float halfSegment = std::max(0.0f, height_ * s.y * 0.5f - r);
  const vec3 c = vec3(m * vec4(center_, 1.0f));
  return physics_detail::nearestInBall(
      point, physics_detail::nearestOnSegment(point, c - kUp * halfSegment, c + kUp * halfSegment), r);
}

Collider::Shape CharacterController::shape() const {
  Shape s;
  s.kind = Shape::Kind::Character;
  s.center = center_;
  s.radius = radius_;
  s.height = height_;
  return s;
}

void CharacterController::describe(nlohmann::json& out) const {
  out["center"] = {center_.x, center_.y, center_.z};
  out["radius"] = radius_;
  out["height"] = height_;
  out["grounded"] = grounded_;
}

}  // namespace engine
