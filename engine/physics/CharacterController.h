#pragma once
// A walker moved by move(displacement): an upright capsule that slides along what it meets
// (static colliders and bodies; triggers are passed through), climbs steps up to the step
// offset and slopes up to the slope limit. It is a collider itself (ray casts and triggers see
// it) but no body: gravity is the caller's business. Sizes are in the object's own units.

#include "engine/physics/Collider.h"

namespace engine {

class CharacterController final : public Collider {
 public:
  /// Which sides of the capsule touched something during the last move.
  struct MoveResult {
    bool sides = false;
    bool above = false;
    bool below = false;
  };

  /// Moves by `displacement` (world units), sliding along obstacles; the object's transform
  /// follows. A non-finite displacement is logged and ignored.
  MoveResult move(vec3 displacement);
  /// Whether the last move ended standing on something (touched below).
  bool isGrounded() const { return grounded_; }
  /// The speed of the last move: the distance really moved over the frame time (zero when no time passed).
  vec3 velocity() const { return velocity_; }
  const MoveResult& lastMove() const { return last_; }

  vec3 center() const { return center_; }
  void setCenter(vec3 c);
  float radius() const { return radius_; }
  void setRadius(float r);
  /// Full height, caps included.
  float height() const { return height_; }
  void setHeight(float h);
  /// Highest ledge climbed without a jump (default 0.3).
  float stepOffset() const { return stepOffset_; }
  void setStepOffset(float h) { stepOffset_ = h > 0 ? h : 0; }
  /// Steepest slope walked up, in degrees from level (default 45).
  float slopeLimit() const { return slopeLimit_; }
  void setSlopeLimit(float degrees);
  /// Gap kept between the capsule and what it touches (default 0.01).
  float skinWidth() const { return skinWidth_; }
  void setSkinWidth(float w) { skinWidth_ = w > 0 ? w : 0.001f; }

  /// A character moves itself: it is not part of a body's compound.
  Rigidbody* attachedRigidbody() const override { return nullptr; }
  vec3 closestPoint(vec3 point) const override;
  Shape shape() const override;
  void describe(nlohmann::json& out) const override;

 private:
  vec3 center_{0.0f, 1.0f, 0.0f};
  float radius_ = 0.5f;
  float height_ = 2.0f;
  float stepOffset_ = 0.3f;
  float slopeLimit_ = 45.0f;
  float skinWidth_ = 0.01f;
  bool grounded_ = false;
  vec3 velocity_{0.0f};
  MoveResult last_;
};

}  // namespace engine
