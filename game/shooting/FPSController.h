#pragma once
// The look controller of a first-person rig: turns the view pivot from the look vector an
// input controller writes each frame (sensitivity, smoothing, angle limits, scope noise,
// breath control, view kick), bobs the camera while the body moves, and hands the move,
// jump and sprint inputs to the body's character motor.

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {
class Camera;
}
namespace kits {
class CharacterMotor;
}

class FPSController : public engine::Component {
 public:
  engine::Ref<kits::CharacterMotor> motor;
  /// Look input of this frame: x yaw, y pitch.
  engine::vec2 mouseDirection{0.0f};
  /// The view camera (the first camera under the rig when unset).
  engine::Ref<engine::Camera> FPSCamera;
  /// The object that is turned; the rig itself when unset.
  engine::Ref<engine::GameObject> FPSmain;
  /// The camera that draws the weapon; HideGun switches it.
  engine::Ref<engine::Camera> GunView;
  float sensitivityXMult = 1, sensitivityYMult = 1;
  float sensitivityX = 15, sensitivityY = 15;
  float minimumX = -360, maximumX = 360;
  float minimumY = -60, maximumY = 60;
  /// Smoothing divisor: each frame the turn closes 1 / delayMouse of what remains.
  float delayMouse = 3;
  float noiseX = 0.1f, noiseY = 0.1f;
  bool Noise = false;
  float rotationX = 0, rotationY = 0;
  float rotationXtemp = 0, rotationYtemp = 0;
  engine::quat originalRotation{1, 0, 0, 0};
  float noisedeltaX = 0, noisedeltaY = 0;
  /// View kick in degrees, added to the pitch; fades by a twentieth per frame.
  float stunY = 0;
  /// Breath factor: 1 normal, 0 held (the scope noise fades out).
  float breathHolderValtarget = 1, breathHolderVal = 1;
  engine::vec3 direction{0.0f};
  engine::vec3 rotationDif{0.0f}, positionDif{0.0f}, lastRotation{0.0f};
  engine::vec3 localCameraPositionTemp{0.0f};
  engine::quat localCameraRotationTemp{1, 0, 0, 0};
  /// Extra camera rotation in degrees (the gun rolls the view while working the bolt); fades to 0.
  engine::vec3 localCameraRotationOffset{0.0f};

  /// Hands the move input to the body (x sideways, z forward).
  void Move(engine::vec3 dir);
  /// Sets the look input of this frame.
  void Aim(engine::vec2 dir);
  /// Sets the breath target (0 holds the breath).
  void Holdbreath(float value);
  /// Sets the view kick in degrees.
  void Stun(float value);
  /// Sets the body's speed factor.
  void Boost(float value);
  /// Sets the body's jump input.
  void Jump(bool jump);
  /// Sets the extra camera rotation in degrees.
  void CameraForceRotation(engine::vec3 rotation);
  /// Switches the weapon camera on or off (nothing when unset).
  void HideGun(bool visible);

  void onStart() override;
  void onUpdate() override;
  void onPhysicsStep() override;
  const engine::MethodTable& methods() const override;

 private:
  engine::Transform& pivot();
};
