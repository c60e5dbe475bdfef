/*
 * Follows a shot with a separate camera by moving through three phases. A bullet's preset forwards
 * its firing to shot(), which looks along the line of flight and calls begin() if a target comes
 * first. begin() freezes the game and hides the bullet, onUpdate() moves the view in real time,
 * release() lets the bullet go in slow motion, and finish() undoes what begin() changed. The
 * phase, the expected game speed and the list of hidden objects link these steps, so each way out
 * of a ride has to go through finish().
 */
#include "kits/actioncam/BulletCamera.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "engine/core/Engine.h"
#include "engine/core/MadeAssets.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"

namespace kits {
namespace {

using engine::vec3;

float smooth(float a, float b, float x) {
  const float t = std::clamp((x - a) / (b - a), 0.0f, 1.0f);
  return t * t * (3 - 2 * t);
}

// The stand-in bullet's look, made once per run: a brass slug with a glowing tracer tail.
struct StandInLook {
  engine::MeshRef slug = engine::MadeAssets::get<engine::Mesh>(
      "bulletcamera/slug", [] { return engine::Mesh::capsule(0.008f, 0.04f, 10); });
  engine::MaterialRef brass = engine::MadeAssets::get<engine::Material>(
      "bulletcamera/slug", [] { return engine::Material::makeUnlit({1.0f, 0.78f, 0.35f, 1}, "BulletCameraSlug"); });
  engine::MeshRef tail = engine::MadeAssets::get<engine::Mesh>(
      "bulletcamera/trail", [] { return engine::Mesh::capsule(0.0025f, 0.12f, 8); });
  engine::MaterialRef glow = engine::MadeAssets::get<engine::Material>(
      "bulletcamera/trail", [] { return engine::Material::makeUnlit({1.0f, 0.9f, 0.6f, 0.55f}, "BulletCameraTrail"); });
};

}  // namespace

// [SECTION] Preset

void BulletCameraPreset::Shoot(engine::GameObject& bullet) {
  if (BulletCamera* c = owner.get()) c->shot(bullet);
}

void BulletCameraPreset::BulletDestroyed() {
  if (BulletCamera* c = owner.get()) c->bulletDone();
}

void BulletCameraPreset::TargetHit(engine::GameObject&, engine::Component&, engine::vec3) {
  if (BulletCamera* c = owner.get()) c->bulletDone();
}

// [SECTION] Lifecycle

void BulletCamera::onWake() {
  engine::GameObject* view = engine::GameObject::create("BulletCameraView", &transform());
  auto* cam = view->addComponent<engine::Camera>();
  cam->fieldOfView = 40;
  cam->nearClip = 0.03f;
  cam->farClip = maxRange;
  cam->depth = 10;
  cam->setEnabled(false);
  camera_ = cam;

  const StandInLook look;
  engine::GameObject* standIn = engine::GameObject::create("BulletCameraSlug", &transform());
  engine::GameObject* slug = engine::GameObject::create("Slug", &standIn->transform());
  // Lays the capsule along z, the axis that place() points down the line of flight.
  slug->transform().setLocalEulerAngles({90, 0, 0});
  slug->addComponent<engine::MeshRenderer>(look.slug, look.brass);
  engine::GameObject* tail = engine::GameObject::create("Trail", &standIn->transform());
  tail->transform().setLocalEulerAngles({90, 0, 0});
  tail->transform().setLocalPosition({0, 0, -0.08f});
  tail->addComponent<engine::MeshRenderer>(look.tail, look.glow);
  standIn->setActive(false);
  standIn_ = standIn;

  auto* preset = gameObject().addComponent<BulletCameraPreset>();
  preset->owner = this;
  preset_ = preset;
}

// Without this, switching the component off during a ride would leave game time stopped and the
// player's cameras dark.
void BulletCamera::onDisable() {
  if (playing()) finish();
}

ActionPreset* BulletCamera::takePreset() {
  // sinceEnd_ starts at a huge value, so the cooldown does not hold back the first ride.
  if (!on || playing() || sinceEnd_ < cooldown) return nullptr;
  return preset_.get();
}

bool BulletCamera::blocksInput() const { return playing() || endedFrame_ == engine::Time::frameCount(); }

// [SECTION] Deciding

void BulletCamera::shot(engine::GameObject& bullet) {
  // All bullets share one preset, so a bullet may fire after another has already started a ride;
  // the conditions are therefore tested again here.
  if (!on || playing() || sinceEnd_ < cooldown || !isTarget) return;
  const vec3 origin = bullet.transform().position();
  const vec3 dir = bullet.transform().forward();
  // The first thing on the shot's line that would stop the bullet decides: a target behind
  // a wall is no reason to follow the shot.
  for (const engine::RaycastHit& hit : engine::Physics::raycastAll(origin, dir, maxRange, blockingMask)) {
    const engine::Collider* c = hit.collider.get();
    if (!c) continue;
    if (std::find(ignoreTags.begin(), ignoreTags.end(), c->gameObject().tag()) != ignoreTags.end()) continue;
    if (isTarget(*c)) begin(bullet, hit.point);
    return;
  }
}

void BulletCamera::begin(engine::GameObject& bullet, vec3 target) {
  start_ = bullet.transform().position();
  target_ = target;
  const float distance = glm::length(target_ - start_);
  // Targets within half a metre get no ride. The negated test also turns away a NaN distance, and
  // it comes before anything is frozen or hidden, so there is nothing to undo.
  if (!(distance > 0.5f)) return;
  dir_ = (target_ - start_) / distance;
  const vec3 up(0, 1, 0);
  // On a nearly vertical shot the cross product with up shrinks towards zero and cannot be
  // normalised reliably, so a fixed sideways axis takes over.
  side_ = std::fabs(dir_.y) > 0.99f ? vec3(1, 0, 0) : glm::normalize(glm::cross(up, dir_));
  // At the default settings 60 m takes 1.5 s, while 200 m would take 5 s and is cut to 2.4 s.
  ride_ = std::clamp(distance / rideSpeed, minRide, maxRide);

  // The real bullet waits, hidden and still, until the camera is at the target.
  bullet_ = &bullet;
  bullet.setActive(false);
  // Records the speed this camera sets, so that onUpdate() can tell when something else has
  // changed it.
  expectedScale_ = 0;
  engine::Time::setTimeScale(0);
  showPlayerCameras(false);
  hidden_.clear();
  // Only objects active now are remembered; otherwise finish() would show ones that were already
  // hidden before the ride.
  for (const engine::Ref<engine::GameObject>& r : hiddenWhilePlaying)
    if (engine::GameObject* go = r.get(); go && go->activeSelf()) {
      go->setActive(false);
      hidden_.push_back(r);
    }
  if (engine::Camera* cam = camera_.get()) cam->setEnabled(true);
  if (engine::GameObject* s = standIn_.get()) s->setActive(true);
  phase_ = Phase::Ride;
  phaseTime_ = 0;
  watchedAfterHit_ = -1;
  beganFrame_ = engine::Time::frameCount();
  // Positions the view at once, so it does not show from where the last ride left it.
  place(0);
}

// [SECTION] Each frame, in real time

void BulletCamera::onUpdate() {
  // Game time stands still during the ride, so only the real frame time can move it on.
  const float dt = engine::Time::realDeltaTime();
  if (!playing()) {
    sinceEnd_ += dt;
    return;
  }
  // Someone else changed the game speed (a pause, a dialog) or covered the view: give way.
  if (engine::Time::timeScale() != expectedScale_ || (interrupted && interrupted())) {
    // A negative value fails the check in finish() that would otherwise set the speed back to 1.
    expectedScale_ = -1;  // leaves the speed as they set it
    hidden_.clear();      // and what they show or hide
    finish();
    return;
  }
  const engine::InputSystem& in = engine::InputSystem::current();
  bool pressed = in.mousePressed(engine::MouseButton::Left) || in.mousePressed(engine::MouseButton::Right);
  for (const engine::Touch& t : in.touches()) pressed = pressed || t.phase == engine::TouchPhase::Began;
  // The press that fired the shot is not a press to skip it.
  if (pressed && engine::Time::frameCount() != beganFrame_) {
    skip();
    return;
  }

  phaseTime_ += dt;
  if (phase_ == Phase::Ride) {
    const float t = phaseTime_ / ride_;
    place(std::min(t, 1.0f));
    if (t >= 1) release();
    return;
  }
  place(1);
  // A bullet that vanished without a notification also starts the closing count.
  if (!bullet_.get() && watchedAfterHit_ < 0) watchedAfterHit_ = phaseTime_;
  // With the defaults, a hit 0.5 s into this phase ends it at 1.7 s; with no hit it ends at 4 s.
  if ((watchedAfterHit_ >= 0 && phaseTime_ - watchedAfterHit_ >= watch) || phaseTime_ >= maxWatch) finish();
}

void BulletCamera::bulletDone() {
  // The first notice wins, so a bullet that reports its hit and then its end does not lengthen the
  // view.
  if (phase_ == Phase::Watch && watchedAfterHit_ < 0) watchedAfterHit_ = phaseTime_;
}

void BulletCamera::skip() {
  if (playing()) finish();
}

void BulletCamera::release() {
  if (engine::GameObject* b = bullet_.get()) b->setActive(true);
  if (engine::GameObject* s = standIn_.get()) s->setActive(false);
  // Must change together with the time scale, or the next onUpdate() would take the new speed for
  // an interruption.
  expectedScale_ = slowRate;
  engine::Time::setTimeScale(slowRate);
  phase_ = Phase::Watch;
  phaseTime_ = 0;
}

void BulletCamera::finish() {
  // A skip or interruption during the ride comes before release(), so the held bullet has to be
  // let go here.
  if (engine::GameObject* b = bullet_.get(); b && !b->activeSelf()) b->setActive(true);
  bullet_.reset();
  // Normal speed returns only if the scale is still the one this camera set; a pause made by
  // others stays in force.
  if (expectedScale_ >= 0 && engine::Time::timeScale() == expectedScale_) engine::Time::setTimeScale(1);
  if (engine::GameObject* s = standIn_.get()) s->setActive(false);
  if (engine::Camera* cam = camera_.get()) cam->setEnabled(false);
  showPlayerCameras(true);
  for (const engine::Ref<engine::GameObject>& r : hidden_)
    if (engine::GameObject* go = r.get()) go->setActive(true);
  hidden_.clear();
  phase_ = Phase::Idle;
  phaseTime_ = 0;
  sinceEnd_ = 0;
  // Lets blocksInput() stay true for the rest of this frame.
  endedFrame_ = engine::Time::frameCount();
}

// Rides behind the stand-in bullet, then swings out to a three-quarter view of the target
// over the last part of the ride; during the break it drifts a little sideways.
void BulletCamera::place(float t) {
  engine::Camera* cam = camera_.get();
  if (!cam) return;
  const float distance = glm::length(target_ - start_);
  const vec3 up(0, 1, 0);
  // The bullet slows a touch as it arrives, so the eye can find the target.
  const float along = distance * (1 - std::pow(1 - t, 1.6f)) - 0.05f;
  const vec3 slug = start_ + dir_ * std::max(0.0f, along);
  const vec3 chase = slug - dir_ * 0.45f + up * 0.025f + side_ * 0.015f;
  // The view stands 2 m back for a 5 m shot and at most 2.6 m back, reached from 6.5 m on.
  const float standOff = std::min(2.6f, distance * 0.4f);
  const vec3 view = target_ - dir_ * standOff + side_ * (standOff * 0.45f) + up * (standOff * 0.12f);
  // Stays 0 for the first 55% of the ride, a pure chase view, and reaches 1 on arrival.
  const float w = smooth(0.55f, 1.0f, t);
  const float drift = phase_ == Phase::Watch ? phaseTime_ * 0.12f : 0.0f;
  const vec3 eye = glm::mix(chase, view, w) + side_ * drift;
  const vec3 look = glm::mix(slug + dir_ * 10.0f, target_, w);
  cam->transform().setPosition(eye);
  cam->transform().lookAt(look, up);
  if (engine::GameObject* s = standIn_.get()) {
    s->transform().setPosition(slug);
    // Looking straight up or down, the usual up vector would be parallel to the view direction, so
    // z replaces it.
    s->transform().lookAt(slug + dir_, std::fabs(dir_.y) > 0.99f ? vec3(0, 0, 1) : up);
  }
}

void BulletCamera::showPlayerCameras(bool on) {
  for (const engine::Ref<engine::Camera>& c : playerCameras)
    if (engine::Camera* cam = c.get()) cam->setEnabled(on);
}

}  // namespace kits
