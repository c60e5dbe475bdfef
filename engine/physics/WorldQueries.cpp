// WorldImpl, continued: ray casts, sphere overlaps and the character's sweeps.

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/WorldImpl.h"

namespace engine::physics_detail {

namespace {

constexpr int kBodyTag = 1;
constexpr int kColliderTag = 2;

bool layerPasses(const Collider& c, std::uint32_t mask) {
  const int layer = c.gameObject().layer();
  return layer >= 0 && layer <= 31 && ((mask >> layer) & 1u) != 0;
}

struct RawHit {
  float fraction;
  Collider* collider;
  vec3 normal;
};

// Collects ray hits on colliders that pass the layer mask and the trigger choice. For the
// nearest hit only, each hit narrows the ray so that farther shapes are skipped. Boxes and
// spheres of their own (most scenery) are intersected here exactly, which is several times
// cheaper than Bullet's general convex cast; bodies, capsules and meshes go to Bullet.
struct RayCollector final : btCollisionWorld::RayResultCallback {
  RayCollector(const WorldImpl& w, const btVector3& from, const btVector3& to, std::uint32_t mask, bool triggers,
               bool all)
      : world(w), from(from), to(to), mask(mask), triggers(triggers), all(all) {}
  const WorldImpl& world;
  btVector3 from, to;
  std::uint32_t mask;
  bool triggers;
  bool all;
  std::vector<RawHit> hits;

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (!world.queryCandidate(o, mask, triggers)) return false;
    if (o->getUserIndex() != kColliderTag) return true;
    const btCollisionShape* shape = o->getCollisionShape();
    if (shape->getShapeType() == BOX_SHAPE_PROXYTYPE) {
      const_cast<RayCollector*>(this)->box(o, static_cast<const btBoxShape&>(*shape));
      return false;
    }
    if (shape->getShapeType() == SPHERE_SHAPE_PROXYTYPE) {
      const_cast<RayCollector*>(this)->sphere(o, static_cast<const btSphereShape&>(*shape));
      return false;
    }
    return true;
  }

  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
    // A compound reports its child in the triangle index (its convex children give no shape info of their own).
    const int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    Collider* c = world.colliderFor(r.m_collisionObject, child);
    if (!c || !layerPasses(*c, mask) || (!triggers && c->isTrigger())) return m_closestHitFraction;
    const btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                           : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    record(static_cast<float>(r.m_hitFraction), c, toVec(n));
    return m_closestHitFraction;
  }

 private:
  void record(float fraction, Collider* c, vec3 normal) {
    hits.push_back({fraction, c, normal});
    if (!all && fraction < m_closestHitFraction) m_closestHitFraction = fraction;
  }

  // Slab test in the box's frame. A ray that starts inside does not hit (as Bullet's cast).
  void box(const btCollisionObject* o, const btBoxShape& shape) {
    const btTransform& t = o->getWorldTransform();
    const btVector3 a = t.invXform(from), d = t.invXform(to) - a;
    const btVector3 half = shape.getHalfExtentsWithMargin();
    float enter = -1e30f, leave = 1e30f;
    int axis = -1;
    float side = 0;
    for (int i = 0; i < 3; ++i) {
      if (std::fabs(d[i]) < 1e-12f) {
        if (a[i] < -half[i] || a[i] > half[i]) return;
        continue;
      }
      float t0 = (-half[i] - a[i]) / d[i], t1 = (half[i] - a[i]) / d[i];
      float s = -1;  // entering through the face on the negative side
      if (t0 > t1) {
        std::swap(t0, t1);
        s = 1;
      }
      if (t0 > enter) {
        enter = t0;
        axis = i;
        side = s;
      }
      leave = std::min(leave, t1);
      if (enter > leave) return;
    }
    if (axis < 0 || enter < 0 || enter > 1 || (!all && enter >= m_closestHitFraction)) return;
    btVector3 n(0, 0, 0);
    n[axis] = side;
    record(enter, world.colliderFor(o, -1), toVec(t.getBasis() * n));
  }

  void sphere(const btCollisionObject* o, const btSphereShape& shape) {
    const btVector3 c = o->getWorldTransform().getOrigin();
    const btVector3 d = to - from, m = from - c;
    const float r = shape.getRadius();
    const float cm = m.dot(m) - r * r;
    if (cm <= 0) return;  // starts inside
    const float dd = d.dot(d), b = m.dot(d);
    const float disc = b * b - dd * cm;
    if (b >= 0 || disc < 0) return;  // heading away, or passing by
    const float f = (-b - std::sqrt(disc)) / dd;
    if (f > 1 || (!all && f >= m_closestHitFraction)) return;
    record(f, world.colliderFor(o, -1), toVec((from + d * f - c).normalized()));
  }
};

// Whether a collider belongs to the character's own object tree (a creature's body parts): a
// character neither bumps into nor is pushed out of its own parts.
bool partOf(const WorldImpl& world, const btCollisionObject* o, const Transform* mover) {
  if (!mover) return false;
  const Collider* c = world.colliderFor(o, -1);
  return c && c->transform().isChildOf(*mover);
}

// Whether a character's capsule, centred at `from` and moving straight to `to` (the same point
// for a push-out test), certainly meets no triangle of a mesh object: for every triangle near
// its path some axis (the triangle's normal, or one across an edge in its plane) keeps the
// triangle and the whole path of the capsule apart by more than a hair. A walker on the
// ground is in this case for its climb, its walk on gentle slopes and its push-out test, and
// the narrow phase against the ground's triangles is most of what those queries cost. When in
// doubt: false, and Bullet judges the mesh.
bool meshClearOfCapsule(const btCollisionObject* o, const btCapsuleShape& capsule, const btVector3& from,
                        const btVector3& to) {
  const btCollisionShape* shape = o->getCollisionShape();
  if (shape->getShapeType() != TRIANGLE_MESH_SHAPE_PROXYTYPE) return false;
  const auto& mesh = static_cast<const btBvhTriangleMeshShape&>(*shape);
  // More than Bullet's own contact tolerance in its time of impact (0.001), so that it too
  // would find no hit here.
  constexpr btScalar kClear = 0.002f;

  struct Check final : btTriangleCallback {
    btVector3 path[4];  // the ends of the capsule's segment at the start and at the end: their hull is its path
    btScalar reach = 0;
    bool clear = true;
    // Whether the unit axis has the triangle and the path more than `reach` apart.
    bool separates(const btVector3& axis, const btVector3* t) const {
      btScalar tlo = axis.dot(t[0]), thi = tlo;
      for (int i = 1; i < 3; ++i) {
        const btScalar d = axis.dot(t[i]);
        tlo = std::min(tlo, d);
        thi = std::max(thi, d);
      }
      btScalar plo = axis.dot(path[0]), phi = plo;
      for (int i = 1; i < 4; ++i) {
        const btScalar d = axis.dot(path[i]);
        plo = std::min(plo, d);
        phi = std::max(phi, d);
      }
      return plo > thi + reach || phi < tlo - reach;
    }
    void processTriangle(btVector3* t, int, int) override {
      if (!clear) return;
      btVector3 n = (t[1] - t[0]).cross(t[2] - t[0]);
      const btScalar len = n.length();
      if (!(len > 1e-9f)) {
        clear = false;  // a sliver: let Bullet judge it
        return;
      }
      n /= len;
      if (separates(n, t)) return;
      for (int i = 0; i < 3; ++i) {
        const btVector3 across = n.cross(t[(i + 1) % 3] - t[i]);
        const btScalar l = across.length();
        if (l > 1e-9f && separates(across / l, t)) return;
      }
      clear = false;
    }
  } check;
  check.reach = capsule.getRadius() + mesh.getMargin() + kClear;
  const btTransform toMesh = o->getWorldTransform().inverse();
  const btVector3 axis = toMesh.getBasis() * btVector3(0, capsule.getHalfHeight(), 0);  // an upright capsule
  const btVector3 a = toMesh * from, b = toMesh * to;
  check.path[0] = a - axis;
  check.path[1] = a + axis;
  check.path[2] = b - axis;
  check.path[3] = b + axis;
  btVector3 lo = check.path[0], hi = check.path[0];
  for (int i = 1; i < 4; ++i) {
    lo.setMin(check.path[i]);
    hi.setMax(check.path[i]);
  }
  const btVector3 grow(check.reach, check.reach, check.reach);
  mesh.processAllTriangles(&check, lo - grow, hi + grow);
  return check.clear;
}

// Collects the colliders touching a probe object (a query sphere, or a character's capsule).
struct ContactCollector final : btCollisionWorld::ContactResultCallback {
  ContactCollector(const WorldImpl& w, const btCollisionObject* self, std::uint32_t mask, bool triggers, bool solidOnly,
                   const Transform* mover = nullptr)
      : world(w), self(self), mask(mask), triggers(triggers), solidOnly(solidOnly), mover(mover) {}
  const WorldImpl& world;
  const btCollisionObject* self;
  std::uint32_t mask;
  bool triggers;
  bool solidOnly;
  const Transform* mover;
  const btCapsuleShape* capsule = nullptr;  // a character's depenetration: its capsule
  std::vector<Collider*> found;
  float deepest = 0;  // most negative distance
  vec3 push{0.0f};    // moves the probe out of the deepest contact

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (o == self || partOf(world, o, mover)) return false;
    if (!solidOnly) return world.queryCandidate(o, mask, triggers);
    if (!world.solidCandidate(o)) return false;
    // Only pushes out of solids count: a mesh that cannot touch the capsule is passed over.
    if (capsule) {
      const btVector3 at = self->getWorldTransform().getOrigin();
      if (meshClearOfCapsule(o, *capsule, at, at)) return false;
    }
    return true;
  }
  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                           const btCollisionObjectWrapper* w1, int, int index1) override {
    const float d = cp.getDistance();
    if (d > 0) return 0;
    const bool selfIsA = w0->getCollisionObject() == self;
    const btCollisionObject* other = selfIsA ? w1->getCollisionObject() : w0->getCollisionObject();
    Collider* c = world.colliderFor(other, selfIsA ? index1 : index0);
    if (!c) return 0;
    if (solidOnly) {
      if (d < deepest) {
        deepest = d;
        // The normal points from B towards A.
        const vec3 n = toVec(cp.m_normalWorldOnB);
        push = (selfIsA ? n : -n) * -d;
      }
      return 0;
    }
    if (!layerPasses(*c, mask) || (!triggers && c->isTrigger())) return 0;
    if (std::find(found.begin(), found.end(), c) == found.end()) found.push_back(c);
    return 0;
  }
};

struct SweepCollector final : btCollisionWorld::ClosestConvexResultCallback {
  SweepCollector(const WorldImpl& w, const btCollisionObject* self, const btCapsuleShape& capsule,
                 const Transform* mover, const btVector3& from, const btVector3& to)
      : ClosestConvexResultCallback(from, to), world(w), self(self), capsule(capsule), mover(mover) {}
  const WorldImpl& world;
  const btCollisionObject* self;
  const btCapsuleShape& capsule;
  const Transform* mover;
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    return o != self && world.solidCandidate(o) && !partOf(world, o, mover) &&
           !meshClearOfCapsule(o, capsule, m_convexFromWorld, m_convexToWorld);
  }
};

}  // namespace

// [SECTION] What a query sees

Collider* WorldImpl::colliderFor(const btCollisionObject* o, int child) const {
  if (!o) return nullptr;
  if (o->getUserIndex() == kColliderTag) return static_cast<const ColliderSlot*>(o->getUserPointer())->collider;
  if (o->getUserIndex() != kBodyTag) return nullptr;
  const auto* b = static_cast<const BodySlot*>(o->getUserPointer());
  if (child >= 0 && child < static_cast<int>(b->members.size())) return b->members[child]->collider;
  return b->members.size() == 1 ? b->members[0]->collider : nullptr;
}

bool WorldImpl::queryCandidate(const btCollisionObject* o, std::uint32_t mask, bool triggers) const {
  if (o->getUserIndex() == kColliderTag) {
    const auto* s = static_cast<const ColliderSlot*>(o->getUserPointer());
    return (triggers || !s->trigger) && layerPasses(*s->collider, mask);
  }
  if (o->getUserIndex() != kBodyTag) return false;
  const auto* b = static_cast<const BodySlot*>(o->getUserPointer());
  if (b->ghost) return false;
  for (const ColliderSlot* m : b->members)
    if (layerPasses(*m->collider, mask)) return true;  // the hit itself is checked per child
  return false;
}

bool WorldImpl::solidCandidate(const btCollisionObject* o) const {
  if (o->getUserIndex() == kColliderTag) return !static_cast<const ColliderSlot*>(o->getUserPointer())->trigger;
  if (o->getUserIndex() == kBodyTag) return !static_cast<const BodySlot*>(o->getUserPointer())->ghost;
  return false;
}

// [SECTION] Ray casts

std::vector<RaycastHit> WorldImpl::raycast(vec3 origin, vec3 direction, float maxDistance, int layerMask,
                                           TriggerHits triggers, bool all) {
  if (!finite(origin) || !finite(direction) || std::isnan(maxDistance)) {
    if (!warnedBadRay_) {
      logWarning("Physics: a ray cast with a non-finite origin, direction or length hits nothing (logged once)");
      warnedBadRay_ = true;
    }
    return {};
  }
  const float len2 = glm::dot(direction, direction);
  if (!(len2 > 0) || !(maxDistance > 0)) return {};  // no direction or no length: nothing to hit
  syncIfStale();
  const vec3 dir = direction / std::sqrt(len2);
  const float length = std::min(maxDistance, Physics::kMaxRayLength);
  const btVector3 from = toBt(origin), to = toBt(origin + dir * length);
  RayCollector cb(*this, from, to, static_cast<std::uint32_t>(layerMask), triggers == TriggerHits::Hit, all);
  // Meshes are hit from the front only, as a closed mesh is hit once on the way in.
  cb.m_flags |= btTriangleRaycastCallback::kF_FilterBackfaces;
  world_->rayTest(from, to, cb);

  std::vector<RawHit>& raw = cb.hits;
  std::sort(raw.begin(), raw.end(), [](const RawHit& a, const RawHit& b) { return a.fraction < b.fraction; });
  std::vector<RaycastHit> out;
  out.reserve(all ? raw.size() : 1);
  for (const RawHit& h : raw) {
    // One hit per collider (a mesh may be crossed at several triangles): the nearest.
    if (std::any_of(out.begin(), out.end(), [&](const RaycastHit& o) { return o.collider.get() == h.collider; }))
      continue;
    RaycastHit hit;
    hit.collider = Ref<Collider>(h.collider);
    hit.distance = h.fraction * length;
    hit.point = origin + dir * hit.distance;
    const float nl = glm::length(h.normal);
    hit.normal = nl > 0 ? h.normal / nl : -dir;
    out.push_back(std::move(hit));
    if (!all) break;
  }
  return out;
}

std::vector<Collider*> WorldImpl::overlapSphere(vec3 centre, float radius, int layerMask, TriggerHits triggers) {
  if (!finite(centre) || !std::isfinite(radius)) {
    logWarning("Physics.overlapSphere: the centre or radius is not finite; nothing found");
    return {};
  }
  if (radius < 0) return {};
  syncIfStale();
  btSphereShape sphere(std::max(radius, 1e-4f));
  btCollisionObject probe;
  probe.setCollisionShape(&sphere);
  probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), toBt(centre)));
  ContactCollector cb(*this, &probe, static_cast<std::uint32_t>(layerMask), triggers == TriggerHits::Hit, false);
  world_->contactTest(&probe, cb);
  return cb.found;
}

// [SECTION] Character sweeps

bool WorldImpl::sweepCharacter(const CharacterController& cc, vec3 from, vec3 to, SweepHit& hit) {
  const ColliderSlot* s = cc.slot_;
  if (!s || !s->object || !s->shape) return false;
  if (glm::length(to - from) < 1e-7f) return false;
  const btCollisionObject* self = s->object.get();
  const btVector3 a = toBt(from), b = toBt(to);
  const auto* shape = static_cast<const btCapsuleShape*>(s->shape.get());
  SweepCollector cb(*this, self, *shape, &cc.transform(), a, b);
  world_->convexSweepTest(shape, btTransform(btQuaternion::getIdentity(), a),
                          btTransform(btQuaternion::getIdentity(), b), cb, 0);
  if (!cb.hasHit()) return false;
  hit.fraction = static_cast<float>(cb.m_closestHitFraction);
  vec3 n = toVec(cb.m_hitNormalWorld);
  const float nl = glm::length(n);
  n = nl > 0 ? n / nl : glm::normalize(from - to);
  if (glm::dot(n, to - from) > 0) n = -n;  // always facing the mover
  hit.normal = n;
  return true;
}

vec3 WorldImpl::depenetrateCharacter(const CharacterController& cc, vec3 centre) {
  ColliderSlot* s = cc.slot_;
  if (!s || !s->object) return centre;
  btCollisionObject* self = s->object.get();
  for (int i = 0; i < 4; ++i) {
    self->setWorldTransform(btTransform(btQuaternion::getIdentity(), toBt(centre)));
    ContactCollector cb(*this, self, ~0u, false, true, &cc.transform());
    cb.capsule = static_cast<const btCapsuleShape*>(s->shape.get());
    world_->contactTest(self, cb);
    if (cb.deepest > -1e-4f) break;
    centre += cb.push;
  }
  self->setWorldTransform(btTransform(btQuaternion::getIdentity(), toBt(centre)));
  return centre;
}

void WorldImpl::placeCharacter(const CharacterController& cc) {
  ColliderSlot* s = cc.slot_;
  if (!s || s->placement != Placement::Own) return;
  s->lastMatrix = cc.transform().localToWorld();
  s->seen = Transform::changeClock();
  setOwnPose(*s, s->lastMatrix);
}

}  // namespace engine::physics_detail
