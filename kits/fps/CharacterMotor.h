#pragma once
// Carries a first-person body: walks it along the move input (in the body's own axes),
// lets it fall and jump, and reports how fast it really went. It drives the object's
// character controller when it has one; without one it walks the transform on the level
// where it stands (no falling, no jumping), so a scene may place it anywhere.

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {
class CharacterController;
}

namespace kits {

class CharacterMotor : public engine::Component {
 public:
  /// Move input of this frame: x sideways, z forward, in the body's axes; longer than 1 is cut to 1.
  engine::vec3 inputMoveDirection{0.0f};
  /// Jump input: held this frame.
  bool inputJump = false;
  /// Multiplies the walking speed (a sprint sets 1.7; the look controller eases it back to 1).
  float speedFactor = 1;
  /// False: the inputs are ignored and the body only falls.
  bool canControl = true;
  /// Walking speed in units per second at speed factor 1.
  float maxSpeed = 6;
  /// Upward speed of a jump in units per second.
  float jumpSpeed = 6;
  /// Downward acceleration in units per second squared.
  float gravity = 20;
  /// Whose level axes the move input is in (a view pivot that turns apart from the body); the body's own when unset.
  engine::Ref<engine::GameObject> heading;

  /// Velocity of the last move in units per second (what the body actually did).
  engine::vec3 velocity() const { return velocity_; }
  /// Length of velocity().
  float speed() const;
  /// Standing on something (always without a character controller).
  bool grounded() const { return grounded_; }

  void onWake() override;
  void onUpdate() override;
  std::string typeName() const override { return "CharacterMotor"; }

 private:
  engine::Ref<engine::CharacterController> controller_;
  engine::vec3 velocity_{0.0f};
  float verticalSpeed_ = 0;
  bool grounded_ = true;
  bool jumpHeld_ = false;
};

}  // namespace kits
