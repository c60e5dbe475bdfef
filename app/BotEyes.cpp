/*
 * Finds what the bot may shoot at, picks an aim point on it and tests the lines between eye and
 * target, reading the live scene afresh on each call. Candidates come from targetsLeft;
 * chooseTarget filters them and asks sight for an aim point, which in turn relies on inClearView.
 * The two line tests take a direction instead of a point, so they can judge a shot along the line
 * the gun really has. Visibility and line of fire share firstStrike, so both agree on which
 * objects count as see-through.
 */
#include "app/BotEyes.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "game/gameplay/LevelManger.h"
#include "game/menus/ModeWiseLvlSelection.h"
#include "game/gameplay/ObjectiveHandler.h"
#include "game/shooting/AS_BulletHiter.h"
#include "game/shooting/BulletReceivers.h"
#include "game/shooting/SniperRig.h"
#include "game/shooting/casthit.h"

namespace app::bot {
namespace {

using engine::Collider;
using engine::GameObject;
using engine::vec3;

// Must match the number ModeWiseLvlSelection::currentMode holds for archery, or targetsLeft leaves
// the faces out.
constexpr int kArcheryMode = 8;

// How much of a shot a collider can take: its volume in world units.
float volume(const Collider& c, vec3 scale) {
  const Collider::Shape s = c.shape();
  // The absolute value keeps a mirrored (negative) scale from giving a negative volume. A box of 1
  // x 2 x 0.5 at scale 2 gives 1 x 8 = 8.
  const float k = std::abs(scale.x * scale.y * scale.z);
  switch (s.kind) {
    case Collider::Shape::Kind::Box: return s.size.x * s.size.y * s.size.z * k;
    case Collider::Shape::Kind::Sphere: return 4.19f * s.radius * s.radius * s.radius * k;
    // Measured as a cylinder of full height, so a capsule's rounded ends count as full. The result
    // only ranks colliders, so a rough figure will do.
    default: return 3.14f * s.radius * s.radius * s.height * k;
  }
}

// Half the narrowest width of a collider, in world units.
float halfWidth(const Collider& c, vec3 scale) {
  const Collider::Shape s = c.shape();
  // The smallest side times the smallest scale may understate the width but never overstates it:
  // sides 1, 2, 3 at scales 3, 1, 1 give a half width of 0.5, though the true one is 1.
  const float k = std::min({std::abs(scale.x), std::abs(scale.y), std::abs(scale.z)});
  if (s.kind == Collider::Shape::Kind::Box) return 0.5f * std::min({s.size.x, s.size.y, s.size.z}) * k;
  return s.radius * k;
}

// The receiver may sit on the collider's own object or on any ancestor, so the walk goes up to the
// root.
bool hasHitHandler(const GameObject& go) {
  for (const engine::Transform* t = &go.transform(); t; t = t->parent()) {
    const GameObject& o = t->gameObject();
    if (o.getComponent<AS_BulletHiter>() || o.getComponent<BottleHitReceiver>() ||
        o.getComponent<EnemyHitReceiver>() || o.getComponent<ArcheryHitReceiver>())
      return true;
  }
  return false;
}

// Compares addresses, not names; an object counts as part of itself.
bool isPartOf(const GameObject& part, const GameObject& whole) {
  for (const engine::Transform* t = &part.transform(); t; t = t->parent())
    if (&t->gameObject() == &whole) return true;
  return false;
}

// What does not hide a target: the player's own rig, bullets, and the rifle's spent cases.
bool seeThrough(const GameObject& go) {
  // Looks only at the object that was hit, not its parents, so each collider of the rig needs the
  // tag or layer itself.
  return go.tag() == "Player" || go.tag() == "Bullet" || go.layer() == kWeaponLayer;
}

std::optional<engine::RaycastHit> firstStrike(vec3 eye, vec3 direction, float length) {
  // Takes the first acceptable hit in the returned order, so it depends on raycastAll listing the
  // nearest first. Hits without a transform are skipped.
  for (const engine::RaycastHit& hit :
       engine::Physics::raycastAll(eye, direction, length, ignoreWalkThru, engine::TriggerHits::Ignore)) {
    const engine::Transform* t = hit.transform();
    if (t && !seeThrough(t->gameObject())) return hit;
  }
  return std::nullopt;
}

}  // namespace

bool isBystander(const GameObject& go) {
  for (const engine::Transform* t = &go.transform(); t; t = t->parent())
    if (t->gameObject().getComponent<BystanderHitReceiver>()) return true;
  return false;
}

std::vector<GameObject*> targetsLeft() {
  std::vector<GameObject*> out;
  const ObjectiveHandler* objectives = ObjectiveHandler::instance.get();
  if (objectives && objectives->Started) {
    // A negative index turns into a huge unsigned value here, so the bounds test below rejects it
    // as well.
    const auto level = static_cast<std::size_t>(objectives->currentLevel);
    const auto step = static_cast<std::size_t>(objectives->Progress);
    if (level < objectives->AllObjectives.size() && step < objectives->AllObjectives[level].All.size()) {
      const Objective& o = objectives->AllObjectives[level].All[step];
      if (o.type == ObjectiveTypes::Kill)
        for (const AssociatedObject& a : o.AsociatedObjects)
          if (GameObject* go = a.AObject.get(); go && go->activeInHierarchy() && !isBystander(*go)) out.push_back(go);
    }
  }
  // Independent of the objective above: both sources may add to the same list.
  const LevelManger* levels = LevelManger::Inatance.get();
  if (ModeWiseLvlSelection::currentMode == kArcheryMode && levels && !levels->archerObjectiveAchived)
    for (ArcheryHitReceiver* face : engine::findObjectsOfType<ArcheryHitReceiver>())
      if (face->gameObject().activeInHierarchy()) out.push_back(&face->gameObject());
  return out;
}

std::optional<Sighting> sight(GameObject& target, vec3 eye) {
  // The largest part that takes a hit: a creature's body rather than its leg.
  const Collider* best = nullptr;
  // Below any real volume, so even a collider of zero volume is taken when there is nothing else.
  float bestVolume = -1;
  bool bestHandled = false;
  for (const Collider* c : target.getComponentsInChildren<Collider>()) {
    if (!c->inWorld() || c->isTrigger()) continue;
    const bool handled = hasHitHandler(c->gameObject());
    const float v = volume(*c, c->transform().lossyScale());
    // A hit handler outranks size: a handled part of volume 0.1 replaces an unhandled one of 5,
    // and a later unhandled one of 9 cannot win it back.
    if ((handled && !bestHandled) || (handled == bestHandled && v > bestVolume)) {
      best = c;
      bestVolume = v;
      bestHandled = handled;
    }
  }
  if (!best) return std::nullopt;
  Sighting s;
  s.target = &target;
  const Collider::Shape shape = best->shape();
  const engine::Transform& at = best->transform();
  s.point = at.transformPoint(shape.center);
  s.radius = halfWidth(*best, at.lossyScale());
  if (const auto* face = target.getComponent<ArcheryHitReceiver>()) {
    s.archery = true;
    if (const engine::Transform* edge = face->scoringEdge()) s.point = edge->position();
    // A half width of 0.05 becomes 0.2; one of 0.2 would become 0.8 and is held at 0.45.
    s.radius = std::min(s.radius * 4, 0.45f);  // the inner rings
  }
  s.visible = inClearView(target, eye, s.point);
  // An archery face is not searched, since any other point on it would miss the scoring centre.
  if (!s.visible && !s.archery) {
    // Partly hidden: the eye looks for a part of it that shows, above, below or to a side.
    const vec3 half = shape.kind == Collider::Shape::Kind::Box ? shape.size * 0.3f : vec3(shape.radius * 0.6f);
    // The offsets are in the collider's own space, so they follow its rotation and scale. A box 2
    // high is tried 0.6 above its middle, well inside the edge at 1. The first visible point wins.
    for (const vec3 offset : {vec3(0, half.y, 0), vec3(0, -half.y, 0), vec3(half.x, 0, 0), vec3(-half.x, 0, 0),
                              vec3(0, 0, half.z), vec3(0, 0, -half.z)}) {
      const vec3 p = at.transformPoint(shape.center + offset);
      if (inClearView(target, eye, p)) {
        s.point = p;
        // The new point lies nearer the edge, so less error is allowed around it.
        s.radius *= 0.5f;
        s.visible = true;
        break;
      }
    }
  }
  // Measured last, because the search above may have moved the point.
  s.distance = glm::distance(eye, s.point);
  return s;
}

bool inClearView(const GameObject& target, vec3 eye, vec3 point) {
  const vec3 d = point - eye;
  const float length = glm::length(d);
  // Also keeps the division below from dividing by zero.
  if (length < 1e-3f) return false;
  // The ray runs one unit past the point, so a surface at or just behind it is still met. Meeting
  // nothing counts as not visible.
  const auto hit = firstStrike(eye, d / length, length + 1);
  return hit && hit->transform() && isPartOf(hit->transform()->gameObject(), target);
}

bool lineOfFireClear(const GameObject& target, vec3 eye, vec3 direction, float distance) {
  // Stops 0.3 short of the aim distance, so 10 is checked to 9.7, but never checks less than 0.1.
  // Unlike inClearView, meeting nothing means clear.
  const auto hit = firstStrike(eye, glm::normalize(direction), std::max(0.1f, distance - 0.3f));
  return !hit || !hit->transform() || isPartOf(hit->transform()->gameObject(), target);
}

float segmentDistance(vec3 a0, vec3 a1, vec3 b0, vec3 b1) {
  // The closest points of two segments (Ericson, Real-Time Collision Detection, 5.1.9).
  const vec3 d1 = a1 - a0, d2 = b1 - b0, r = a0 - b0;
  const float a = glm::dot(d1, d1), e = glm::dot(d2, d2), f = glm::dot(d2, r);
  float s = 0, t = 0;
  // Both segments are points; the divisions below need at least one real length.
  if (a <= 1e-9f && e <= 1e-9f) return glm::distance(a0, b0);
  if (a <= 1e-9f) {
    t = std::clamp(f / e, 0.0f, 1.0f);
  } else {
    const float c = glm::dot(d1, r);
    if (e <= 1e-9f) {
      s = std::clamp(-c / a, 0.0f, 1.0f);
    } else {
      const float b = glm::dot(d1, d2), denom = a * e - b * b;
      // Parallel segments have no single closest pair, so the start of the first is used.
      s = denom > 1e-9f ? std::clamp((b * f - c * e) / denom, 0.0f, 1.0f) : 0.0f;
      t = (b * s + f) / e;
      if (t < 0) {
        t = 0;
        // Once t is clamped, s must be solved again for that end. From (0,0,0)-(10,0,0) to
        // (4,3,0)-(4,5,0), t comes out as -1.5 and becomes 0, s is 0.4, and the distance is 3.
        s = std::clamp(-c / a, 0.0f, 1.0f);
      } else if (t > 1) {
        t = 1;
        s = std::clamp((b - c) / a, 0.0f, 1.0f);
      }
    }
  }
  return glm::distance(a0 + d1 * s, b0 + d2 * t);
}

bool bystanderInLine(vec3 eye, vec3 direction, float length, float margin) {
  const vec3 end = eye + glm::normalize(direction) * length;
  for (BystanderHitReceiver* her : engine::findObjectsOfType<BystanderHitReceiver>())
    for (const Collider* c : her->gameObject().getComponentsInChildren<Collider>()) {
      if (!c->inWorld() || c->isTrigger()) continue;
      // Each part as a segment with a radius: a capsule's axis, else its middle.
      const Collider::Shape shape = c->shape();
      const engine::Transform& at = c->transform();
      // The largest scale, unlike in halfWidth: here an error should make her bigger, not smaller.
      const float scale = std::max({std::abs(at.lossyScale().x), std::abs(at.lossyScale().y), std::abs(at.lossyScale().z)});
      vec3 axis(0.0f);
      float radius = shape.radius * scale;
      if (shape.kind == Collider::Shape::Kind::Capsule || shape.kind == Collider::Shape::Kind::Character) {
        // The height includes the round ends: 1.8 high with radius 0.3 leaves 0.6 each way. Other
        // shapes keep a zero axis, a point that segmentDistance accepts.
        axis[shape.axis] = std::max(0.0f, shape.height * 0.5f - shape.radius);
      } else if (shape.kind == Collider::Shape::Kind::Box || shape.kind == Collider::Shape::Kind::Mesh) {
        // Half the diagonal, a sphere that encloses the whole box.
        radius = 0.5f * glm::length(shape.size) * scale;
      }
      const vec3 a = at.transformPoint(shape.center - axis), b = at.transformPoint(shape.center + axis);
      if (segmentDistance(eye, end, a, b) < radius + margin) return true;
    }
  return false;
}

std::optional<Sighting> chooseTarget(const std::vector<GameObject*>& candidates, vec3 eye, vec3 forward,
                                     float maxAngle, const std::set<const GameObject*>& skip) {
  std::optional<Sighting> best;
  // Comparing cosines avoids an acos per target; a wider angle gives a smaller limit, 60 degrees
  // giving 0.5.
  const float minCos = std::cos(glm::radians(maxAngle));
  for (GameObject* go : candidates) {
    if (!go || skip.count(go) || isBystander(*go)) continue;
    const std::optional<Sighting> s = sight(*go, eye);
    // Dropping very near targets also keeps the normalize below away from a zero vector.
    if (!s || s->distance < 0.5f) continue;
    if (glm::dot(glm::normalize(s->point - eye), glm::normalize(forward)) < minCos) continue;
    if (!s->visible) continue;
    if (!best || s->distance < best->distance) best = s;
  }
  return best;
}

}  // namespace app::bot
