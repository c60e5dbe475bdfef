#pragma once
// A wandering creature: it alternates between running towards a random point and standing
// idle, deciding anew every few seconds (counted in frames), turning smoothly, moving with
// its character controller and falling when it has no ground under it.

#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {
class Animation;
class CharacterController;
}

class Enemy : public engine::Component {
 public:
  float GravityMult = 1;
  /// How fast the run direction follows the direction to the goal.
  float Slip = 10;
  /// Vertical speed while airborne.
  float fallvelocity = 0;
  engine::vec3 moveDirection{0.0f};
  /// The animated model; its own object when unset.
  engine::Ref<engine::GameObject> Myself;
  float Speed = 3;
  /// Not played here.
  std::vector<engine::AudioClipRef> footstepSound;
  engine::vec3 targetPosition{0.0f};
  /// Frames until the next decision.
  int timethink = 0;
  std::string RunPose = "Run";
  std::string IdlePose = "Idle";
  /// 0 running, 1 idle.
  int state = 0;
  engine::Ref<engine::CharacterController> characterController;
  /// Ground ray length (plus 0.1).
  float DistanceToGround = 0.1f;
  bool isGrounded = false;

  void onStart() override;
  void onUpdate() override;
  std::string typeName() const override { return "Enemy"; }
  void describe(nlohmann::json& out) const override;

 private:
  bool groundCheck() const;
  void crossFade(const std::string& pose);
  /// The active animation player of `Myself` or below it; looked up again only when `Myself`
  /// changes or the one found goes or is deactivated.
  engine::Animation* animation();

  engine::Ref<engine::Animation> animation_;
  engine::Ref<engine::GameObject> animationOf_;
};
