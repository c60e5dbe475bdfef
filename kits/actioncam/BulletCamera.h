#pragma once
// A bullet-follow camera: when a shot is going to strike a target (the first thing on the
// shot's line that stops bullets is something `isTarget` accepts), game time stops and this
// camera rides behind a stand-in bullet from the muzzle to the target in real time, swinging
// out to a three-quarter view as it arrives. There the real bullet is let go, the break plays
// at the slow-motion rate, and the view cuts back to the player's cameras.
//
// Game time: frozen during the ride (the real bullet is held still and hidden until the
// ride ends, so the hit happens when the camera is there), and at `slowRate` while the break
// plays; the level's countdown runs in game time, so a camera costs it about
// `watch` x `slowRate` seconds. A click or touch skips to the end. It never starts again
// within `cooldown` real seconds of the last one, and it gives way at once to anything else
// that changes the game speed or covers the view (`interrupted`).

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "kits/actioncam/ActionCamera.h"

namespace engine {
class Camera;
class Collider;
}  // namespace engine

namespace kits {

class BulletCamera;

/// The preset every bullet gets; it tells its camera what the bullet does.
class BulletCameraPreset : public ActionPreset {
 public:
  engine::Ref<BulletCamera> owner;
  void Shoot(engine::GameObject& bullet) override;
  void BulletDestroyed() override;
  void TargetHit(engine::GameObject& bullet, engine::Component& handler, engine::vec3 point) override;
  std::string typeName() const override { return "BulletCameraPreset"; }
};

class BulletCamera : public ActionCamera {
 public:
  enum class Phase { Idle, Ride, Watch };

  // [SECTION] Settings
  /// Off: bullets get no preset and nothing changes.
  bool on = true;
  float cooldown = 5;       // real seconds from the end of one ride to the start of another
  float slowRate = 0.2f;    // game-speed factor while the break plays
  float rideSpeed = 40;     // metres per real second of the stand-in bullet
  float minRide = 1.0f, maxRide = 2.4f;  // real seconds of the ride
  float watch = 1.2f;       // real seconds on the break after the hit
  float maxWatch = 4;       // real seconds at most waiting for the hit
  float maxRange = 1500;    // metres looked along for a target
  /// Layers that stop a bullet: the bullets' own hit mask.
  int blockingMask = -1;
  /// Colliders with these tags are passed through (the shooter).
  std::vector<std::string> ignoreTags{"Player"};
  /// Is this collider, the first on the line, a target worth following? Unset: nothing is.
  std::function<bool(const engine::Collider&)> isTarget;
  /// True while a panel covers the view or the game was paused: the camera stops at once.
  std::function<bool()> interrupted;
  /// The player's cameras, switched off while this one shows.
  std::vector<engine::Ref<engine::Camera>> playerCameras;
  /// Hidden while the camera shows (on-screen controls), shown again when it ends by itself
  /// or is skipped; when something else interrupts it, that owner decides.
  std::vector<engine::Ref<engine::GameObject>> hiddenWhilePlaying;

  // [SECTION] State
  Phase phase() const { return phase_; }
  bool playing() const { return phase_ != Phase::Idle; }
  /// Playing, or ended in this frame (a press that ended it must not also count as a shot).
  bool blocksInput() const;
  /// The real seconds since the current phase began.
  float phaseTime() const { return phaseTime_; }
  /// Where the shot will strike (valid while playing).
  engine::vec3 targetPoint() const { return target_; }
  /// Ends the ride now: the bullet goes on at full speed and the view is the player's again.
  void skip();

  ActionPreset* takePreset() override;
  /// The preset's calls.
  void shot(engine::GameObject& bullet);
  void bulletDone();

  void onWake() override;
  void onUpdate() override;
  void onDisable() override;
  std::string typeName() const override { return "BulletCamera"; }

 private:
  void begin(engine::GameObject& bullet, engine::vec3 target);
  void release();
  void finish();
  void place(float t);
  void showPlayerCameras(bool on);

  Phase phase_ = Phase::Idle;
  float phaseTime_ = 0;
  float ride_ = 1;
  float sinceEnd_ = 1e9f;
  float watchedAfterHit_ = -1;
  std::uint64_t endedFrame_ = ~std::uint64_t{0};
  std::uint64_t beganFrame_ = ~std::uint64_t{0};
  float expectedScale_ = 1;
  engine::vec3 start_{0.0f}, target_{0.0f}, dir_{0, 0, 1}, side_{1, 0, 0};
  engine::Ref<engine::GameObject> bullet_;
  engine::Ref<BulletCameraPreset> preset_;
  engine::Ref<engine::Camera> camera_;
  engine::Ref<engine::GameObject> standIn_;
  std::vector<engine::Ref<engine::GameObject>> hidden_;
};

}  // namespace kits
