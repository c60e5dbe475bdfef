/*
 * Carries a projectile from launch to removal by casting rays along its path. onWake records the
 * launch position and takes the action preset; onStart casts the launch ray, runs a look-ahead
 * detector if that ray resolved nothing, and sets the body moving. From then on onPhysicsStep
 * calls RayShoot for the stretch just flown, whose length onUpdate measures from latestPosition.
 * RayShoot filters and sorts the crossed colliders and hands them to resolve, which counts hits
 * and may set destroyed; that flag stops further casts while the object waits for removal.
 */
#include "game/shooting/AS_Bullet.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>

#include <glm/geometric.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "game/shooting/AS_BulletHiter.h"
#include "game/shooting/BulletReceivers.h"
#include "kits/actioncam/ActionCamera.h"

using engine::vec3;

namespace {

// to_chars picks the shortest text that reads back as the same float, so 20.0f becomes "20".
std::string numberText(float v) {
  char buf[32];
  const auto r = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, r.ptr);
}

std::string vectorText(vec3 v) {
  char buf[96];
  std::snprintf(buf, sizeof buf, "(%.1f, %.1f, %.1f)", v.x, v.y, v.z);
  return buf;
}

bool listed(const std::vector<std::string>& tags, const std::string& tag) {
  return std::find(tags.begin(), tags.end(), tag) != tags.end();
}

// True when the vector can be normalised. A zero, infinite or NaN vector would turn into NaN
// directions, so callers test with this before normalising, aiming or casting.
bool usable(vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z) && glm::length(v) > 0; }

}  // namespace

// [SECTION] Lifecycle

void AS_Bullet::onWake() {
  initialPosition = transform().position();
  if (auto* camera = engine::findObjectOfType<kits::ActionCamera>()) {
    actionPreset = camera->takePreset();
    if (kits::ActionPreset* preset = actionPreset.get()) preset->Shoot(gameObject());
  }
  if (auto* r = gameObject().getComponentInChildren<engine::Renderer>(true)) r->setEnabled(true);
}

void AS_Bullet::onStart() {
  initialVelocity = transform().forward() * MuzzleVelocity;
  initialDirection = transform().forward();
  pointShoot = latestPosition = transform().position();
  engine::Rigidbody* body = getComponent<engine::Rigidbody>();
  if (body) {
    body->setMass(1);
    body->setDrag(0);
    body->setAngularDrag(0);
  }
  // Cleared before the launch ray because RayShoot(true) may set firsthited and destroyed;
  // clearing them afterwards would lose its result.
  hited = firsthited = destroyed = false;

  // The launch ray covers the stretch ahead of the muzzle before the body has any speed. Only when
  // it resolves nothing does a detector look further: along a curve if the body falls, otherwise
  // along a straight line.
  if (!RayShoot(true)) {
    if (body && body->useGravity())
      trajectoryPrediction();
    else
      launchDetector();
  }

  engine::destroy(&gameObject(), static_cast<float>(LifeTime));
  if (body) body->setVelocity(initialVelocity);
  faceAlong(initialVelocity);
}

void AS_Bullet::onPhysicsStep() {
  // Turned first, because runningDetector looks along the transform's forward axis and should
  // follow the current velocity, not the launch direction.
  if (const engine::Rigidbody* body = getComponent<engine::Rigidbody>()) faceAlong(body->velocity());
  if (!destroyed) {
    RayShoot(false);
    if (!hited) runningDetector();
  }
  // Stored last: onUpdate measures the next movement from this point, and that distance sets the
  // length of the next backward ray.
  latestPosition = transform().position();
}

void AS_Bullet::onUpdate() {
  const float moved = glm::distance(transform().position(), latestPosition);
  runningmMagnitude = moved == 0 ? 0.2f : moved;
}

void AS_Bullet::faceAlong(vec3 velocity) {
  if (!usable(velocity)) return;
  // lookAt needs an up vector that is not parallel to the view direction, so within about 2.6
  // degrees of vertical Z replaces Y.
  const vec3 up = std::fabs(glm::normalize(velocity).y) > 0.999f ? vec3(0, 0, 1) : vec3(0, 1, 0);
  transform().lookAt(transform().position() + velocity, up);
}

// [SECTION] Ray resolution

bool AS_Bullet::passesTags(const engine::Collider& c) const {
  // The bullet's own tag is refused as well as the ignore list, so bullets that share a tag do not
  // hit each other.
  const std::string& tag = c.gameObject().tag();
  return !listed(IgnoreTag, tag) && tag != gameObject().tag();
}

bool AS_Bullet::RayShoot(bool first) {
  vec3 d = initialDirection;
  if (!first) {
    const engine::Rigidbody* body = getComponent<engine::Rigidbody>();
    const vec3 v = body ? body->velocity() : vec3(0.0f);
    if (!usable(v)) return false;  // not moving: nothing was flown through
    d = glm::normalize(v);
  }
  if (!usable(d)) return false;
  // At least 2 units are cast: a bullet that did not move reports 0.2 and still gets a ray of 2.
  // Successive rays can therefore overlap, which hittedList makes harmless.
  const float L = std::max(first ? FirstRaylength : runningmMagnitude, 2.0f);
  // Later rays start behind the bullet and end at its present position: flying along +z at z = 100
  // with L = 16, the ray runs from 84 to 100.
  const vec3 o = first ? initialPosition : transform().position() - d * L;

  if (lineRenderer) drawRay(o, d, L);

  const std::vector<engine::RaycastHit> hits = engine::Physics::raycastAll(o, d, L, ignoreWalkThru);
  std::vector<casthit> candidates;
  for (std::size_t i = 0; i < hits.size(); ++i) {
    const engine::Collider* c = hits[i].collider.get();
    if (!c) continue;
    const vec3 toPoint = hits[i].point - initialPosition;
    // Keeps only points less than 60 degrees off the launch direction as seen from the launch
    // position (cosine above 0.5). A backward ray that reaches behind the muzzle gives a negative
    // value there and is dropped.
    if (!usable(toPoint) || glm::dot(glm::normalize(toPoint), initialDirection) <= 0.5f) continue;
    if (!passesTags(*c)) continue;
    if (std::any_of(hittedList.begin(), hittedList.end(), [c](const auto& r) { return r.get() == c; })) continue;
    // Remembered on acceptance, before resolving, so a collider counts once in the bullet's life
    // even if the hit limit ends this pass before its turn.
    hittedList.emplace_back(const_cast<engine::Collider*>(c));
    candidates.push_back({static_cast<int>(i), glm::distance(initialPosition, hits[i].point), c->gameObject().name()});
  }
  std::stable_sort(candidates.begin(), candidates.end(),
                   [](const casthit& a, const casthit& b) { return a.distance < b.distance; });

  bool resolved = false;
  for (const casthit& candidate : candidates) {
    // The limit is checked before each hit, not the destroyed flag, so with DestroyWhenHit set the
    // remaining candidates of this pass are still resolved.
    if (hitcount >= HitCountMax) break;
    // A bullet that vanished on a far archery hit still resolves the rest of this pass: what
    // stands behind the target on the same stretch was crossed too. (Its memory lasts until
    // the end of the frame.)
    // A handler of an earlier hit may have destroyed this collider in the meantime.
    if (!hits[static_cast<std::size_t>(candidate.index)].collider) continue;
    resolve(hits[static_cast<std::size_t>(candidate.index)], d, first);
    resolved = true;
  }

  if (destroyed) {
    if (kits::ActionPreset* preset = actionPreset.get()) preset->BulletDestroyed();
    // The object may already be gone through destroyNow in resolve. Otherwise it lingers, and
    // onPhysicsStep casts nothing more in the meantime.
    if (!gameObject().destroyed()) engine::destroy(&gameObject(), 3);
  }
  return resolved;
}

void AS_Bullet::resolve(const engine::RaycastHit& hit, vec3 d, bool first) {
  engine::Collider& collider = *hit.collider.get();
  const engine::Ref<engine::GameObject> hitObject = &collider.gameObject();
  // Copied now, because the tag is still needed at the end, when a handler may have destroyed the
  // hit object.
  const std::string tag = collider.gameObject().tag();
  (first ? firsthited : hited) = true;

  if (engine::Rigidbody* body = collider.attachedRigidbody()) {
    engine::log("Collided");
    if (auto* archery = collider.gameObject().getComponent<ArcheryHitReceiver>()) {
      if (engine::Transform* edge = archery->scoringEdge()) {
        const float d2 = glm::distance(hit.point, edge->position());
        archery->AddScoreOnHit(d2);
        if (d2 > 2.78f) engine::destroyNow(&gameObject());
        engine::log("distance from Target edge " + numberText(d2));
      }
      if (hitObject) {
        // The push follows the target's own negative X axis, whatever direction the bullet came
        // from; other bodies are pushed along the flight direction.
        body->addForce(hitObject->transform().transformDirection(vec3(-1, 0, 0) * 1500.0f));
        engine::log("Force is applied on archerTargt");
      }
    } else {
      body->addForce(d * static_cast<float>(HitForce));
    }
    if (hitObject)
      if (auto* bystander = hitObject->getComponent<BystanderHitReceiver>()) bystander->DeathAnim();
  }

  AS_BulletHiter* handler = hitObject ? hitObject->getComponent<AS_BulletHiter>() : nullptr;
  if (handler) {
    engine::log("bullet is collided");
    if (handler->ParticleHit) {
      if (engine::GameObject* fx =
              engine::instantiate(handler->ParticleHit, hit.point, hitObject->transform().rotation())) {
        if (auto* ps = fx->getComponentInChildren<engine::ParticleSystem>()) ps->play();
        fx->transform().setParent(&hitObject->transform());
      }
    }
    // firsthited is set at the top of a launch-ray hit, so TargetHit is reported only for hits
    // found later in flight.
    if (!firsthited)
      if (kits::ActionPreset* preset = actionPreset.get()) preset->TargetHit(gameObject(), *handler, hit.point);
    // Handlers see the bullet at the impact point. The pass's hits are already collected, so
    // moving it does not change the remaining candidates.
    transform().setPosition(hit.point);
    handler->OnHit(hit, *this);
    // The handler may have broken its object: send only to what is still there.
    if (hitObject && hit.collider)
      hit.collider->gameObject().sendMessageUpwards(DamageMethodName, static_cast<float>(Damage),
                                                    engine::SendOptions::DontRequireReceiver);
    gameObject().sendMessageUpwards(DoHitMethodName, {}, engine::SendOptions::DontRequireReceiver);
  } else {
    engine::log("this time: " + tag);
    impactEffect(tag == "nothing" ? myParticle : ParticleHit, hit);
  }

  hitcount += 1;
  // With DestroyWhenHit off and HitCountMax 10, the tenth hit ends the bullet, while a tag in
  // DestroyerTag ends it at once.
  if (DestroyWhenHit || hitcount >= HitCountMax || listed(DestroyerTag, tag)) destroyed = true;
}

void AS_Bullet::impactEffect(const engine::TemplateRef& effect, const engine::RaycastHit& hit) {
  if (!effect || !hit.collider) return;
  engine::Transform& target = hit.collider->transform();
  engine::GameObject* fx = engine::instantiate(effect, hit.point, target.rotation());
  if (!fx) return;
  if (usable(hit.normal)) {
    const vec3 up = std::fabs(hit.normal.y) > 0.999f ? vec3(0, 0, 1) : vec3(0, 1, 0);
    fx->transform().lookAt(hit.point + hit.normal, up);
  }
  // Attached only after placing and turning it, so the effect keeps its world pose at the moment
  // of impact as its starting point.
  if (ParticleSticky) fx->transform().setParent(&target);
  engine::destroy(fx, 7);
}

void AS_Bullet::drawRay(vec3 o, vec3 d, float L) {
  engine::GameObject* line = engine::instantiate(lineRenderer, o, engine::quat(1, 0, 0, 0));
  if (!line) return;
  if (auto* lr = line->getComponent<engine::LineRenderer>()) {
    lr->useWorldSpace = true;
    lr->positions = {o, o + d * L};
  }
  // Gives a name such as "laser 20 direction (0.0, 0.0, 1.0)", so each ray can be told apart in
  // the hierarchy.
  line->setName("laser " + numberText(L) + " direction " + vectorText(d));
  engine::destroy(line, 10);
  engine::log("Shoot with size " + numberText(L));
}

// [SECTION] Detectors (they only feed the action camera, so without a preset they cast nothing)

void AS_Bullet::launchDetector() {
  if (!actionPreset) return;
  const vec3 forward = transform().forward();
  for (const engine::RaycastHit& hit :
       engine::Physics::raycastAll(transform().position(), forward, DetectorLength)) {
    // Fetched again for each hit, since a FirstDetected call may end the preset. Every handler
    // along the line is reported, not just one.
    kits::ActionPreset* preset = actionPreset.get();
    if (!preset || firsthited) return;
    const engine::Collider* c = hit.collider.get();
    if (!c || !passesTags(*c)) continue;
    if (auto* handler = c->gameObject().getComponent<AS_BulletHiter>())
      preset->FirstDetected(gameObject(), *handler, hit.point);
  }
}

void AS_Bullet::runningDetector() {
  // targetdetected makes this a single report per bullet; later steps return here without casting.
  if (targetdetected || !actionPreset) return;
  for (const engine::RaycastHit& hit :
       engine::Physics::raycastAll(transform().position(), transform().forward(), RunningRaylength)) {
    const engine::Collider* c = hit.collider.get();
    if (!c || !passesTags(*c)) continue;
    if (auto* handler = c->gameObject().getComponent<AS_BulletHiter>()) {
      if (kits::ActionPreset* preset = actionPreset.get()) preset->TargetDetected(gameObject(), *handler, hit.point);
      targetdetected = true;
      return;
    }
  }
}

void AS_Bullet::trajectoryPrediction() {
  if (!actionPreset) return;
  const float speed = glm::length(initialVelocity);
  if (!(speed > 0)) return;
  // One step lasts as long as the launch speed needs for one unit: at 790 units per second about
  // 0.00127 s, so 2000 steps cover roughly 2.5 s of flight.
  const float dt = 1 / speed;
  const vec3 g = engine::Physics::gravity();
  vec3 p = initialPosition, v = initialVelocity;
  const int steps = static_cast<int>(DetectorLength);
  for (int i = 0; i < steps; ++i) {
    // Position advances with the old velocity plus the gravity term, then velocity is updated;
    // under constant gravity this order gives the exact parabola.
    const vec3 next = p + v * dt + 0.5f * g * dt * dt;
    v += g * dt;
    engine::RaycastHit hit;
    if (usable(next - p) && engine::Physics::raycast(p, next - p, hit, 1.0f)) {
      const engine::Collider* c = hit.collider.get();
      if (c && passesTags(*c)) {
        // Colliders without a handler do not stop the walk; it ends at the first handler found.
        if (auto* handler = c->gameObject().getComponent<AS_BulletHiter>()) {
          if (kits::ActionPreset* preset = actionPreset.get()) preset->FirstDetected(gameObject(), *handler, hit.point);
          return;
        }
      }
    }
    p = next;
  }
}

const engine::MethodTable& AS_Bullet::methods() const {
  // Registers no methods, so the bullet offers none by name through this table.
  static const auto table = engine::MethodTable::of<AS_Bullet>("AS_Bullet", [](auto&) {});
  return table;
}

void AS_Bullet::describe(nlohmann::json& out) const {
  out["hitcount"] = hitcount;
  out["hited"] = hited;
  out["firsthited"] = firsthited;
  out["destroyed"] = destroyed;
  out["Damage"] = Damage;
}
