#pragma once
// The bullet: a fast physical body. Each physics step it casts a ray back over the stretch
// it has just flown and resolves what that ray crossed, nearest first: pushes hit bodies,
// scores archery targets, kills the bystander, spawns impact effects, calls hit handlers and
// sends the damage message up the hit object's hierarchy. It also tells an action camera,
// when the scene has one, what it is about to hit.

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Template.h"
#include "game/shooting/casthit.h"

namespace engine {
class Collider;
class Rigidbody;
struct RaycastHit;
}  // namespace engine
namespace kits {
class ActionPreset;
}

class AS_Bullet : public engine::Component {
 public:
  /// Impact effect for ordinary surfaces, and for colliders tagged "nothing".
  engine::TemplateRef ParticleHit;
  engine::TemplateRef myParticle;
  /// Impact effects are attached to the hit collider.
  bool ParticleSticky = false;
  int Damage = 10;
  std::string DamageMethodName = "ApplyDamage";
  std::string DoHitMethodName = "DoHit";
  /// Launch speed in units per second.
  float MuzzleVelocity = 790;
  /// Seconds from start until the bullet object is destroyed.
  int LifeTime = 3;
  /// Force on hit rigid bodies (× flight direction).
  int HitForce = 3000;
  int HitCountMax = 10;
  bool DestroyWhenHit = true;
  float RunningRaylength = 40;
  float FirstRaylength = 20;
  /// Length of the launch detector; also the trajectory samples of a falling bullet.
  float DetectorLength = 2000;
  std::vector<std::string> IgnoreTag{"Player"};
  std::vector<std::string> DestroyerTag{"scene"};
  /// Optional template carrying a LineRenderer, drawn along each resolving ray.
  engine::TemplateRef lineRenderer;
  bool hited = false, firsthited = false, destroyed = false;
  engine::Ref<kits::ActionPreset> actionPreset;
  engine::vec3 pointShoot{0.0f}, initialPosition{0.0f};
  engine::vec3 initialVelocity{0.0f}, initialDirection{0.0f, 0.0f, 1.0f};
  std::vector<engine::Ref<engine::Collider>> hittedList;
  /// Distance moved during the last frame (0.2 when it did not move).
  float runningmMagnitude = 0.2f;
  engine::vec3 latestPosition{0.0f};
  int hitcount = 0;
  bool targetdetected = false;

  /// Casts the launch ray (first) or the ray over the last stretch and resolves its hits; true when one was.
  bool RayShoot(bool first);

  void onWake() override;
  void onStart() override;
  void onPhysicsStep() override;
  void onUpdate() override;
  const engine::MethodTable& methods() const override;
  void describe(nlohmann::json& out) const override;

 private:
  bool passesTags(const engine::Collider& c) const;
  void resolve(const engine::RaycastHit& hit, engine::vec3 direction, bool first);
  void impactEffect(const engine::TemplateRef& effect, const engine::RaycastHit& hit);
  void drawRay(engine::vec3 origin, engine::vec3 direction, float length);
  void launchDetector();
  void runningDetector();
  void trajectoryPrediction();
  void faceAlong(engine::vec3 velocity);
};
