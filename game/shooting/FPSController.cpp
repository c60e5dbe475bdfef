/*
 * Callers set targets through the small setters, and the two update methods ease the view towards
 * them. onUpdate turns mouse input, sway and stun into the rotation of the pivot, which is FPSmain
 * or else this object. onPhysicsStep moves the camera within that pivot, bobbing it around the
 * rest pose that onStart recorded. The motor is shared state: it receives direction, jump and
 * speed factor from here, and its speed in turn drives the bob.
 */
#include "game/shooting/FPSController.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "kits/fps/CharacterMotor.h"

using engine::vec3;

namespace {

// Brings an angle within one turn of zero, then into its limits.
float clampAngle(float angle, float min, float max) {
  // Only one turn is taken off: 370 becomes 10, but 800 becomes 440 and is then cut to the
  // maximum.
  if (angle < -360) angle += 360;
  if (angle > 360) angle -= 360;
  return std::clamp(angle, min, max);
}

float bodySpeed(const engine::Ref<kits::CharacterMotor>& motor) {
  const kits::CharacterMotor* m = motor.get();
  return m ? m->speed() : 0.0f;
}

}  // namespace

engine::Transform& FPSController::pivot() {
  if (engine::GameObject* p = FPSmain.get()) return p->transform();
  return transform();
}

// The direction stays in the motor until the next call, so a caller has to send zero to stop.
void FPSController::Move(vec3 dir) {
  direction = dir;
  if (kits::CharacterMotor* m = motor.get()) m->inputMoveDirection = dir;
}
void FPSController::Aim(engine::vec2 dir) { mouseDirection = dir; }
void FPSController::Holdbreath(float value) { breathHolderValtarget = value; }
// The value is a kick added to the pitch, and onUpdate wears it off.
void FPSController::Stun(float value) { stunY = value; }
void FPSController::Boost(float value) {
  if (kits::CharacterMotor* m = motor.get()) m->speedFactor = value;
}
void FPSController::Jump(bool jump) {
  if (kits::CharacterMotor* m = motor.get()) m->inputJump = jump;
}
void FPSController::CameraForceRotation(vec3 rotation) { localCameraRotationOffset = rotation; }
// The argument means visible: true turns the gun camera on and false turns it off.
void FPSController::HideGun(bool visible) {
  if (engine::Camera* c = GunView.get()) c->setEnabled(visible);
}

void FPSController::onStart() {
  if (!FPSCamera) FPSCamera = gameObject().getComponentInChildren<engine::Camera>();
  if (engine::Camera* cam = FPSCamera.get()) {
    // This rest pose is what the bob and the forced rotation return to, so the camera must be in
    // its proper place before start.
    localCameraPositionTemp = cam->transform().localPosition();
    localCameraRotationTemp = cam->transform().localRotation();
    lastRotation = cam->transform().eulerAngles();
  }
  // A motor that was assigned is kept; otherwise parents are searched before children.
  if (!motor) motor = gameObject().getComponentInParent<kits::CharacterMotor>();
  if (!motor) motor = gameObject().getComponentInChildren<kits::CharacterMotor>();
  if (kits::CharacterMotor* m = motor.get(); m && FPSmain && !m->heading) m->heading = FPSmain;
  // Physics must not turn the body, since the view rotation is written here every frame.
  if (auto* body = gameObject().getComponent<engine::Rigidbody>()) body->setFrozenRotation(engine::AxisMask::XYZ);
  originalRotation = pivot().localRotation();
}

void FPSController::onUpdate() {
  const float dt = engine::Time::deltaTime();
  const float speed = engine::Time::timeScale();

  // A boost fades back to 1 by itself, so a lasting one has to be set again and again.
  if (kits::CharacterMotor* m = motor.get()) m->speedFactor += (1 - m->speedFactor) * dt;
  // A twentieth is lost per update, whatever the frame time: 20 becomes 19, then 18.05.
  stunY += (0 - stunY) / 20;

  if (Noise) {
    const float t = static_cast<float>(engine::Time::time());
    const int r1 = engine::Random::range(-10, 10);
    const int r2 = engine::Random::range(-10, 10);
    // The sway creeps a hundredth of the way towards a random, slowly waving goal, so the jumps
    // between random draws are smoothed out. At time scale 0 it holds still.
    noisedeltaX += ((noiseX * std::cos(t) * r1 / 5) - noisedeltaX) / 100 * speed;
    noisedeltaY += ((noiseY * std::sin(t) * r2 / 5) - noisedeltaY) / 100 * speed;
  } else {
    noisedeltaX = 0;
    noisedeltaY = 0;
  }

  // Input gathers in the temp angles, which the shown angles then follow. The breath value scales
  // only the sway, so at 0 the mouse still works and the sway is gone.
  rotationXtemp += mouseDirection.x * sensitivityX * sensitivityXMult + noisedeltaX * breathHolderVal;
  rotationYtemp += mouseDirection.y * sensitivityY * sensitivityYMult + noisedeltaY * breathHolderVal;

  // A divisor of 0 or less would throw the view to infinity: such a rig turns at once.
  const float delay = delayMouse > 0 ? delayMouse : 1;
  // With a delay of 3 at normal time scale, a gap of 9 degrees closes by 3 in this frame.
  rotationX += (rotationXtemp - rotationX) / delay * speed;
  rotationY += (rotationYtemp - rotationY) / delay * speed;

  if (rotationX >= 360 || rotationX <= -360) {
    // Both angles are reset together; clearing only the shown one would make the view sweep
    // through the whole turn again.
    rotationX = 0;
    rotationXtemp = 0;
  }
  rotationX = clampAngle(rotationX, minimumX, maximumX);
  rotationY = clampAngle(rotationY, minimumY, maximumY);
  // The goal is limited too, or movement past the limit would pile up and have to be undone before
  // the view came back.
  rotationYtemp = clampAngle(rotationYtemp, minimumY, maximumY);

  const engine::quat yaw = engine::angleAxis(rotationX, vec3(0, 1, 0));
  // Stun is added after the clamp, so a kick can lift the view beyond the pitch limits.
  const engine::quat pitch = engine::angleAxis(rotationY + stunY, vec3(-1, 0, 0));
  // Yaw is applied before pitch so that looking up or down happens about the turned sideways axis
  // and adds no roll.
  pivot().setLocalRotation(originalRotation * yaw * pitch);

  breathHolderVal += (breathHolderValtarget - breathHolderVal) / 10;

  if (engine::Camera* cam = FPSCamera.get()) {
    const vec3 euler = cam->transform().eulerAngles();
    rotationDif = euler - lastRotation;
    positionDif = cam->transform().localPosition() - positionDif;
    lastRotation = euler;
  }
}

void FPSController::onPhysicsStep() {
  engine::Camera* cam = FPSCamera.get();
  if (!cam) return;
  const float dt = engine::Time::deltaTime();
  const float t = static_cast<float>(engine::Engine::current().clock().fixedTime);
  // The thresholds apply to half the body's speed: above 6 units the bob is wide and fast, above 2
  // it is normal, and below that f stays 0.
  const float s = 0.5f * bodySpeed(motor);
  float a = 1, f = 0;
  if (s > 3) {
    a = 2;
    f = 1.8f;
  } else if (s > 1) {
    f = 1;
  }
  engine::Transform& ct = cam->transform();
  // At speed 8 the camera swings 0.4 sideways and 0.6 vertically, with two vertical beats to each
  // sideways one. Standing still, the sine is 0 and the cosine 1, so it rests 0.3 above its start
  // position.
  const vec3 target =
      localCameraPositionTemp + vec3(0.2f * a * std::sin(5 * f * t), 0.3f * a * std::cos(10 * f * t), 0);
  ct.setLocalPosition(glm::mix(ct.localPosition(), target, engine::clamp01(3 * dt)));
  // A forced rotation fades out by itself, so it has to be set repeatedly to last.
  localCameraRotationOffset = glm::mix(localCameraRotationOffset, vec3(0.0f), engine::clamp01(3 * dt));
  const engine::quat rest =
      engine::eulerToQuat(engine::quatToEuler(localCameraRotationTemp) + localCameraRotationOffset);
  ct.setLocalRotation(glm::slerp(ct.localRotation(), rest, engine::clamp01(3 * dt)));
}

const engine::MethodTable& FPSController::methods() const {
  static const auto table = engine::MethodTable::of<FPSController>("FPSController", [](auto& t) {
    t.call("Holdbreath", &FPSController::Holdbreath);
    t.call("Stun", &FPSController::Stun);
    t.call("Boost", &FPSController::Boost);
    t.call("Jump", &FPSController::Jump);
    t.call("HideGun", &FPSController::HideGun);
  });
  return table;
}
