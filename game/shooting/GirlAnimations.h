#pragma once
// The bystander. She paces between her two path markers (a trigger tagged "path01" turns her
// to walk left, one tagged "path02" to walk right), claps for three seconds whenever a bottle
// breaks, and dies when a bullet hits her: the cry, the death animation, she falls, her path
// markers go, and two seconds later the level fails. Once dead she ignores clapping and
// further hits.

#include <vector>

#include "engine/core/Component.h"
#include "game/shooting/BulletReceivers.h"

namespace engine {
class Animator;
}

class GirlAnimations : public BystanderHitReceiver {
 public:
  /// The scene's bystander, set when she starts, cleared when she is destroyed.
  static engine::Ref<GirlAnimations> instance;

  /// What `move` holds: walking (0 or 1), clapping, dead.
  static constexpr int kClapping = 2;
  static constexpr int kDead = 3;

  // [SECTION] Set in the scene
  /// Her path markers; entries 0 and 1 are hidden when she dies.
  std::vector<engine::Ref<engine::GameObject>> WaypointsAry;
  /// Walking speed, units per second.
  float girlSpeed = 0.5f;

  // [SECTION] Run time
  /// Her animation controller (states "step_right", "step_left", "clapping", "death"), taken when she starts.
  engine::Ref<engine::Animator> anim;
  /// 0 or 1 walking, 2 clapping, 3 dead.
  int move = 1;

  /// The bullet's call: the death sequence (once).
  void DeathAnim() override;
  /// A bottle broke: she stops and claps for 3 s, then walks on.
  void ClappingAnim();
  /// "step_right", facing yaw +90.
  void WalkRight();
  /// "step_left", facing yaw -90.
  void WalkLeft();
  /// One frame's walk forwards.
  void RightMove();
  /// One frame's walk backwards (unused by the walk).
  void LeftMove();
  /// The end of clapping: "step_left", and she walks on the way she faces.
  void AfterClapping();
  /// Fails the level.
  void gameOverGirlKilled();
  /// Stops her body turning (0.8 s after her death).
  void GirlFreezeRotation();
  /// Lays her down with gravity on.
  void RotateDiedGirl();

  void onStart() override;
  void onUpdate() override;
  void onDestroy() override;
  void onTriggerEnter(engine::Collider& other) override;
  const engine::MethodTable& methods() const override;
  std::string typeName() const override { return "GirlAnimations"; }
  void describe(nlohmann::json& out) const override;

 private:
  void playState(const char* state);
};
