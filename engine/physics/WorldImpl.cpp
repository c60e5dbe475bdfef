#include "engine/physics/WorldImpl.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace engine::physics_detail {

namespace {

// Bullet objects carry a tag in their user index and the slot in their user pointer.
constexpr int kBodyTag = 1;
constexpr int kColliderTag = 2;

constexpr float kMinExtent = 1e-4f;  // smallest half size or radius built
constexpr float kBoxMargin = 0.04f;  // Bullet's default; shrunk for thin boxes
constexpr float kSleepLinear = 0.1f;
constexpr float kSleepAngular = 0.1f;

// What the pair filter needs to know of a Bullet object.
struct Traits {
  const void* owner = nullptr;  // the body it belongs to or follows
  bool moving = false;          // a body, something following one, or a character
  bool dynamic = false;         // a dynamic body
  bool trigger = false;
  bool ghost = false;  // takes part in no pair
};

Traits traitsOf(const btCollisionObject* o) {
  Traits t;
  if (o->getUserIndex() == kBodyTag) {
    const auto* b = static_cast<const BodySlot*>(o->getUserPointer());
    t.owner = b;
    t.moving = true;
    t.dynamic = !o->isStaticOrKinematicObject();
    t.ghost = b->ghost;
  } else if (o->getUserIndex() == kColliderTag) {
    const auto* s = static_cast<const ColliderSlot*>(o->getUserPointer());
    t.owner = s->owner;
    t.moving = s->owner != nullptr || s->character;
    t.trigger = s->trigger;
  } else {
    t.ghost = true;
  }
  return t;
}

// Decides which pairs of objects the broadphase hands to the narrowphase. Every object has
// all filter bits set; layers are filtered by the queries, not here.
class PairFilter final : public btOverlapFilterCallback {
 public:
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
    const Traits a = traitsOf(static_cast<const btCollisionObject*>(p0->m_clientObject));
    const Traits b = traitsOf(static_cast<const btCollisionObject*>(p1->m_clientObject));
    if (a.ghost || b.ghost) return false;
    if (a.owner && a.owner == b.owner) return false;  // parts of one body
    if (!a.moving && !b.moving) return false;         // two static things never meet
    // Without a trigger only a dynamic body needs contacts: kinematic things ignore each other and statics.
    return a.trigger || b.trigger || a.dynamic || b.dynamic;
  }
};

// Per-step damping factor for a drag per second: velocity is divided by (1 + step × drag)
// each step, and Bullet multiplies by (1 - damping)^step.
float dampingFor(float drag) {
  if (!(drag > 0)) return 0;
  const float dt = Clock::kFixedStep;
  return std::clamp(1.0f - std::pow(1.0f + dt * drag, -1.0f / dt), 0.0f, 1.0f);
}

float volumeOf(const Collider::Shape& d, vec3 scale) {
  const vec3 s = glm::abs(scale);
  constexpr float pi = 3.14159265f;
  switch (d.kind) {
    case Collider::Shape::Kind::Box: {
      const vec3 v = glm::abs(d.size) * s;
      return v.x * v.y * v.z;
    }
    case Collider::Shape::Kind::Sphere: {
      const float r = std::fabs(d.radius) * std::max({s.x, s.y, s.z});
      return 4.0f / 3.0f * pi * r * r * r;
    }
    case Collider::Shape::Kind::Capsule: {
      const int a = std::clamp(d.axis, 0, 2);
      const float r = std::fabs(d.radius) * std::max(s[(a + 1) % 3], s[(a + 2) % 3]);
      const float cyl = std::max(0.0f, std::fabs(d.height) * s[a] - 2 * r);
      return pi * r * r * cyl + 4.0f / 3.0f * pi * r * r * r;
    }
    default: return 0;
  }
}

int frozenCount(AxisMask m) {
  return (hasAxis(m, AxisMask::X) ? 1 : 0) + (hasAxis(m, AxisMask::Y) ? 1 : 0) + (hasAxis(m, AxisMask::Z) ? 1 : 0);
}

// The one axis of three that is not frozen (when two are).
vec3 freeAxis(AxisMask frozen) {
  if (!hasAxis(frozen, AxisMask::X)) return {1, 0, 0};
  if (!hasAxis(frozen, AxisMask::Y)) return {0, 1, 0};
  return {0, 0, 1};
}

// The part of rotation q that turns about the unit axis a.
quat twistAbout(vec3 a, quat q) {
  const vec3 r(q.x, q.y, q.z);
  const vec3 p = a * glm::dot(r, a);
  const quat twist(q.w, p.x, p.y, p.z);
  const float len = glm::length(twist);
  return len > 1e-9f ? twist / len : quat(1, 0, 0, 0);
}

btVector3 factorFor(AxisMask frozen) {
  return {hasAxis(frozen, AxisMask::X) ? 0.0f : 1.0f, hasAxis(frozen, AxisMask::Y) ? 0.0f : 1.0f,
          hasAxis(frozen, AxisMask::Z) ? 0.0f : 1.0f};
}

}  // namespace

ColliderSlot::ColliderSlot() = default;
ColliderSlot::~ColliderSlot() = default;
BodySlot::BodySlot() = default;
BodySlot::~BodySlot() = default;

WorldImpl& world() { return PhysicsWorld::current().impl(); }

WorldImpl* worldOrNull() {
  Engine* e = Engine::currentOrNull();
  PhysicsWorld* w = e ? e->findSystem<PhysicsWorld>() : nullptr;
  return w ? &w->impl() : nullptr;
}

// [SECTION] World

namespace {

// Bullet fills pools of contact manifolds (880 bytes each) and collision algorithms (192)
// up front, 4096 of each by default, 4 MB written at once. The bot's runs of all fifty levels
// hold 98 pairs at most (one manifold and one algorithm each), shattered bottles included.
// Past the pool Bullet takes memory from the heap as it goes, and gives it back as pairs end.
btDefaultCollisionConstructionInfo poolSizes() {
  btDefaultCollisionConstructionInfo info;
  info.m_defaultMaxPersistentManifoldPoolSize = 128;
  info.m_defaultMaxCollisionAlgorithmPoolSize = 128;
  return info;
}

}  // namespace

WorldImpl::WorldImpl()
    : config_(std::make_unique<btDefaultCollisionConfiguration>(poolSizes())),
      dispatcher_(std::make_unique<btCollisionDispatcher>(config_.get())),
      broadphase_(std::make_unique<btDbvtBroadphase>()),
      filter_(std::make_unique<PairFilter>()),
      solver_(std::make_unique<btSequentialImpulseConstraintSolver>()),
      world_(std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(),
                                                       config_.get())),
      probe_(std::make_unique<btSphereShape>(1.0f)) {
  broadphase_->getOverlappingPairCache()->setOverlapFilterCallback(filter_.get());
  world_->setGravity(toBt(gravity_));
  // Resting and static objects keep their bounds; whatever moves them updates them.
  world_->setForceUpdateAllAabbs(false);
}

WorldImpl::~WorldImpl() {
  // Bullet objects leave the world before they are freed, and components forget their slots.
  for (auto& b : bodies_) {
    if (b->inWorld) world_->removeRigidBody(b->rb.get());
    b->body->slot_ = nullptr;
  }
  for (auto& s : colliders_) {
    if (s->object) world_->removeCollisionObject(s->object.get());
    s->collider->slot_ = nullptr;
  }
  bodies_.clear();
  colliders_.clear();
}

void WorldImpl::setGravity(vec3 g) {
  if (!finite(g)) {
    logWarning("Physics: gravity is not finite; kept the old value");
    return;
  }
  gravity_ = g;
  world_->setGravity(toBt(g));
  for (auto& b : bodies_)
    if (b->body->useGravity() && !b->body->isKinematic()) {
      b->rb->setGravity(toBt(g));
      b->rb->activate(true);
    }
}

BodySlot* WorldImpl::bodyOn(const GameObject& go) const {
  if (bodyByObject_.empty()) return nullptr;
  auto it = bodyByObject_.find(&go);
  return it == bodyByObject_.end() ? nullptr : it->second;
}

// [SECTION] Membership

void WorldImpl::addCollider(Collider& c) {
  if (c.slot_) return;
  auto slot = std::make_unique<ColliderSlot>();
  slot->collider = &c;
  slot->transform = &c.transform();
  slot->index = colliders_.size();
  slot->character = dynamic_cast<CharacterController*>(&c) != nullptr;
  slot->trigger = c.isTrigger();
  c.slot_ = slot.get();
  colliders_.push_back(std::move(slot));
  stale_ = true;  // placed by the next sync, when every body of the build is known
}

void WorldImpl::removeCollider(Collider& c, bool deliverExits) {
  ColliderSlot* s = c.slot_;
  if (!s) return;
  // Pairs first, then the world, then the callbacks: a callback may enable the collider again.
  std::vector<TriggerPair> gone;
  for (const TriggerPair& p : pairs_)
    if (p.a == &c || p.b == &c) gone.push_back(p);
  pairs_.erase(
      std::remove_if(pairs_.begin(), pairs_.end(), [&](const TriggerPair& p) { return p.a == &c || p.b == &c; }),
      pairs_.end());
  unplaceCollider(*s);
  const std::size_t i = s->index;
  c.slot_ = nullptr;
  if (i + 1 != colliders_.size()) {
    colliders_[i] = std::move(colliders_.back());
    colliders_[i]->index = i;
  }
  colliders_.pop_back();
  if (!deliverExits) return;
  for (const TriggerPair& p : gone) {
    const bool swap = !p.a->isTrigger() && p.b->isTrigger();  // the trigger's side hears first
    Ref<Collider> a(swap ? p.b : p.a), b(swap ? p.a : p.b);
    if (a && b) {
      deliver(*a, *b, false);
      if (a && b) deliver(*b, *a, false);
    }
  }
}

void WorldImpl::colliderShapeChanged(Collider& c) {
  if (ColliderSlot* s = c.slot_) {
    s->shapeDirty = true;
    stale_ = true;
  }
}

void WorldImpl::addBody(Rigidbody& r) {
  if (r.slot_) return;
  const GameObject* go = &r.gameObject();
  if (bodyOn(*go)) {
    logWarning("Rigidbody on \"" + r.name() + "\": the object already has a body; this one is ignored");
    return;
  }
  auto slot = std::make_unique<BodySlot>();
  BodySlot& b = *slot;
  b.body = &r;
  b.index = bodies_.size();
  b.placeholder = std::make_unique<btSphereShape>(0.5f);
  btRigidBody::btRigidBodyConstructionInfo info(r.mass(), nullptr, b.placeholder.get(), btVector3(0, 0, 0));
  b.rb = std::make_unique<btRigidBody>(info);
  b.rb->setUserIndex(kBodyTag);
  b.rb->setUserPointer(&b);
  b.rb->setSleepingThresholds(kSleepLinear, kSleepAngular);
  b.lastMatrix = r.transform().localToWorld();
  b.scale = scaleOf(b.lastMatrix);
  const Pose p = decompose(b.lastMatrix);
  b.heldRotation = p.rotation;
  const btTransform t(toBt(p.rotation), toBt(p.position));
  b.rb->setWorldTransform(t);
  b.rb->setInterpolationWorldTransform(t);
  if (!r.isKinematic()) {
    b.rb->setLinearVelocity(toBt(r.velocity_));
    b.rb->setAngularVelocity(toBt(r.angularVelocity_));
  }
  r.slot_ = &b;
  bodyByObject_[go] = &b;
  bodies_.push_back(std::move(slot));
  stale_ = true;  // the colliders below it move into its compound at the next sync
  bodiesChanged_ = true;
}

void WorldImpl::removeBody(Rigidbody& r) {
  BodySlot* b = r.slot_;
  if (!b) return;
  if (!r.isKinematic()) {
    r.velocity_ = toVec(b->rb->getLinearVelocity());
    r.angularVelocity_ = toVec(b->rb->getAngularVelocity());
  }
  if (b->inWorld) world_->removeRigidBody(b->rb.get());
  b->inWorld = false;
  for (ColliderSlot* m : b->members) {
    m->placement = Placement::None;
    m->owner = nullptr;
    m->childIndex = -1;
  }
  b->members.clear();
  for (auto& s : colliders_)
    if (s->owner == b) unplaceCollider(*s);
  bodyByObject_.erase(&r.gameObject());
  const std::size_t i = b->index;
  r.slot_ = nullptr;
  if (i + 1 != bodies_.size()) {
    bodies_[i] = std::move(bodies_.back());
    bodies_[i]->index = i;
  }
  bodies_.pop_back();
  stale_ = true;
  bodiesChanged_ = true;
}

void WorldImpl::bodyModeChanged(Rigidbody& r) {
  // At once, even before the first build: a push right after setting the mass must see it.
  if (BodySlot* b = r.slot_) applyMode(*b);
}

bool WorldImpl::buildShape(ColliderSlot& s, vec3 scale) {
  const Collider::Shape d = s.collider->shape();
  const vec3 sc = glm::abs(scale);
  std::unique_ptr<btCollisionShape> shape;
  s.mesh.reset();
  switch (d.kind) {
    case Collider::Shape::Kind::Box: {
      const vec3 half = glm::max(glm::abs(d.size) * sc * 0.5f, vec3(kMinExtent));
      auto box = std::make_unique<btBoxShape>(toBt(half));
      box->setMargin(std::min(kBoxMargin, 0.2f * std::min({half.x, half.y, half.z})));
      shape = std::move(box);
      break;
    }
    case Collider::Shape::Kind::Sphere:
      shape = std::make_unique<btSphereShape>(std::max(std::fabs(d.radius) * std::max({sc.x, sc.y, sc.z}), kMinExtent));
      break;
    case Collider::Shape::Kind::Capsule:
    case Collider::Shape::Kind::Character: {
      const int a = d.kind == Collider::Shape::Kind::Character ? 1 : std::clamp(d.axis, 0, 2);
      const float r = std::max(std::fabs(d.radius) * std::max(sc[(a + 1) % 3], sc[(a + 2) % 3]), kMinExtent);
      const float cyl = std::max(0.0f, std::fabs(d.height) * sc[a] - 2 * r);
      if (a == 0)
        shape = std::make_unique<btCapsuleShapeX>(r, cyl);
      else if (a == 2)
        shape = std::make_unique<btCapsuleShapeZ>(r, cyl);
      else
        shape = std::make_unique<btCapsuleShape>(r, cyl);
      break;
    }
    case Collider::Shape::Kind::Mesh: {
      if (!d.vertices || !d.indices || d.indices->size() < 3) break;
      // Bullet reads the collider's own triangles where they are, scaled as it reads them,
      // instead of a copy of three unshared corners a triangle. They change only through
      // setTriangles, which marks the shape to be built again before any step or query.
      static_assert(sizeof(vec3) == 3 * sizeof(float) && sizeof(int) == 4);
      btIndexedMesh part;
      part.m_numTriangles = static_cast<int>(d.indices->size() / 3);
      part.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(d.indices->data());
      part.m_triangleIndexStride = 3 * sizeof(int);
      part.m_numVertices = static_cast<int>(d.vertices->size());
      part.m_vertexBase = reinterpret_cast<const unsigned char*>(d.vertices->data());
      part.m_vertexStride = sizeof(vec3);
      part.m_indexType = PHY_INTEGER;
      part.m_vertexType = PHY_FLOAT;
      auto mesh = std::make_unique<btTriangleIndexVertexArray>();
      mesh->addIndexedMesh(part, PHY_INTEGER);
      mesh->setScaling(toBt(scale));
      s.mesh = std::move(mesh);
      shape = std::make_unique<btBvhTriangleMeshShape>(s.mesh.get(), true);
      break;
    }
  }
  s.shape = std::move(shape);
  s.shapeScale = scale;
  return s.shape != nullptr;
}

void WorldImpl::placeCollider(ColliderSlot& s, Placement p, BodySlot* owner, const glm::mat4& matrix) {
  s.placement = p;
  s.owner = owner;
  s.trigger = s.collider->isTrigger();
  s.lastMatrix = matrix;
  s.shapeDirty = false;
  if (p == Placement::Member) {
    owner->members.push_back(&s);
    owner->compoundDirty = true;  // shape built by the rebuild, at the scale relative to the body
    return;
  }
  const glm::mat4 w = owner ? owner->lastMatrix * matrix : matrix;
  if (!buildShape(s, scaleOf(w))) return;  // an empty mesh: in no world until its triangles change
  auto obj = std::make_unique<btCollisionObject>();
  obj->setCollisionShape(s.shape.get());
  obj->setUserIndex(kColliderTag);
  obj->setUserPointer(&s);
  const bool moving = owner || s.character;
  int flags = moving ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
  if (s.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  obj->setCollisionFlags(flags);
  s.object = std::move(obj);
  setOwnPose(s, w);
  world_->addCollisionObject(s.object.get(), -1, -1);
  // Moving things stay awake so that their pairs are looked at every step; static ones sleep
  // (Bullet skips pairs where both sides sleep, and keeps their bounds).
  s.object->forceActivationState(moving ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
}

void WorldImpl::unplaceCollider(ColliderSlot& s) {
  if (s.placement == Placement::Member && s.owner) {
    BodySlot& b = *s.owner;
    b.members.erase(std::remove(b.members.begin(), b.members.end(), &s), b.members.end());
    // At once: the compound must let go of this shape before the shape can change or go.
    rebuildCompound(b);
  }
  if (s.object) {
    world_->removeCollisionObject(s.object.get());
    s.object.reset();
  }
  s.placement = Placement::None;
  s.owner = nullptr;
  s.childIndex = -1;
}

void WorldImpl::setOwnPose(ColliderSlot& s, const glm::mat4& w) {
  if (!s.object) return;
  const vec3 scale = scaleOf(w);
  if (glm::any(glm::greaterThan(glm::abs(scale - s.shapeScale), vec3(1e-6f)))) {
    // Scaled: a new shape, and the object leaves and re-enters the world so that no pair keeps the old one.
    world_->removeCollisionObject(s.object.get());
    if (!buildShape(s, scale)) {
      s.object.reset();
      return;
    }
    s.object->setCollisionShape(s.shape.get());
    world_->addCollisionObject(s.object.get(), -1, -1);
    s.object->forceActivationState(s.owner || s.character ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
  }
  const Collider::Shape d = s.collider->shape();
  const Pose p = decompose(w);
  // A character stands upright whatever its object's rotation.
  const quat rot = s.character ? quat(1, 0, 0, 0) : p.rotation;
  const vec3 origin = vec3(w * vec4(d.center, 1.0f));
  const btTransform t(toBt(rot), toBt(origin));
  s.object->setWorldTransform(t);
  s.object->setInterpolationWorldTransform(t);
  if (s.object->getBroadphaseHandle()) world_->updateSingleAabb(s.object.get());
}

void WorldImpl::rebuildCompound(BodySlot& b) {
  if (b.inWorld) {
    world_->removeRigidBody(b.rb.get());
    b.inWorld = false;
  }
  b.rb->setCollisionShape(b.placeholder.get());
  b.compound.reset();

  // Child poses in the body's rotated, unscaled frame; the centre of mass is their volume centre.
  const glm::mat4 bodyScale = glm::scale(glm::mat4(1.0f), b.scale);
  struct Child {
    ColliderSlot* slot;
    quat rotation;
    vec3 centre;
    float volume;
  };
  std::vector<Child> children;
  children.reserve(b.members.size());
  vec3 weighted(0.0f);
  float total = 0;
  for (ColliderSlot* m : b.members) {
    const glm::mat4 rel = bodyScale * m->lastMatrix;
    const Pose p = decompose(rel);
    if (!m->shape || glm::any(glm::greaterThan(glm::abs(p.scale - m->shapeScale), vec3(1e-6f))))
      buildShape(*m, p.scale);
    const Collider::Shape d = m->collider->shape();
    const vec3 centre = vec3(rel * vec4(d.center, 1.0f));
    const float v = std::max(volumeOf(d, p.scale), 1e-9f);
    children.push_back({m, p.rotation, centre, v});
    weighted += centre * v;
    total += v;
  }
  b.ghost = children.empty();
  b.centerOfMass = b.ghost ? vec3(0.0f) : weighted / total;
  // One collider that needs no turning is the body's shape itself: Bullet sweeps only convex
  // shapes for continuous detection, and its inertia is then exact.
  const bool direct =
      children.size() == 1 && (children[0].slot->collider->shape().kind == Collider::Shape::Kind::Sphere ||
                               std::fabs(std::fabs(children[0].rotation.w) - 1.0f) < 1e-6f);
  if (direct) {
    children[0].slot->childIndex = 0;
    b.rb->setCollisionShape(children[0].slot->shape.get());
  } else if (!b.ghost) {
    b.compound = std::make_unique<btCompoundShape>(true, static_cast<int>(children.size()));
    for (std::size_t i = 0; i < children.size(); ++i) {
      const Child& c = children[i];
      b.compound->addChildShape(btTransform(toBt(c.rotation), toBt(c.centre - b.centerOfMass)), c.slot->shape.get());
      c.slot->childIndex = static_cast<int>(i);
    }
    b.rb->setCollisionShape(b.compound.get());
  }
  b.compoundDirty = false;
  // Where the body is: its object's pose, moved to the new centre of mass.
  const Pose p = decompose(b.lastMatrix);
  const btTransform t(toBt(p.rotation), toBt(p.position + p.rotation * b.centerOfMass));
  b.rb->setWorldTransform(t);
  b.rb->setInterpolationWorldTransform(t);
  applyMode(b);
}

void WorldImpl::applyMode(BodySlot& b) {
  if (b.inWorld) {
    world_->removeRigidBody(b.rb.get());
    b.inWorld = false;
  }
  const Rigidbody& r = *b.body;
  btRigidBody& rb = *b.rb;
  const bool wasKinematic = rb.isKinematicObject();
  btCollisionShape* shape = rb.getCollisionShape();
  if (r.isKinematic()) {
    rb.setMassProps(0, btVector3(0, 0, 0));
    // Mass 0 marks a Bullet body static; a kinematic one is not, so that it moves and wakes others.
    rb.setCollisionFlags((rb.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT) &
                         ~btCollisionObject::CF_STATIC_OBJECT);
    rb.forceActivationState(DISABLE_DEACTIVATION);
  } else {
    btVector3 inertia(0, 0, 0);
    const auto* compound = b.ghost ? nullptr : b.compound.get();
    if (compound && compound->getNumChildShapes() == 1 &&
        compound->getChildTransform(0).getBasis() == btMatrix3x3::getIdentity())
      compound->getChildShape(0)->calculateLocalInertia(r.mass(), inertia);
    else
      shape->calculateLocalInertia(r.mass(), inertia);
    rb.setCollisionFlags(rb.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
    rb.setMassProps(r.mass(), inertia);
    rb.updateInertiaTensor();
    if (wasKinematic) {
      // Starts at rest, awake.
      rb.setLinearVelocity(btVector3(0, 0, 0));
      rb.setAngularVelocity(btVector3(0, 0, 0));
      rb.forceActivationState(ACTIVE_TAG);
      rb.activate(true);
    } else if (rb.getActivationState() == DISABLE_DEACTIVATION) {
      rb.forceActivationState(ACTIVE_TAG);
    }
  }
  rb.setDamping(dampingFor(r.drag()), dampingFor(r.angularDrag()));
  rb.setLinearFactor(factorFor(r.frozenPosition()));
  rb.setAngularFactor(factorFor(r.frozenRotation()));
  float ccd = 0;
  if (r.continuousDetection() && !b.ghost) {
    btVector3 lo, hi;
    shape->getAabb(btTransform::getIdentity(), lo, hi);
    const btVector3 half = (hi - lo) * 0.5f;
    ccd = std::max(kMinExtent, std::min({half.x(), half.y(), half.z()}));
  }
  rb.setCcdMotionThreshold(ccd);
  rb.setCcdSweptSphereRadius(0.9f * ccd);
  const bool gravity = r.useGravity() && !r.isKinematic();
  rb.setFlags(gravity ? rb.getFlags() & ~BT_DISABLE_WORLD_GRAVITY : rb.getFlags() | BT_DISABLE_WORLD_GRAVITY);
  world_->addRigidBody(&rb, -1, -1);
  b.inWorld = true;
  rb.setGravity(gravity ? toBt(gravity_) : btVector3(0, 0, 0));
  stale_ = true;
}

void WorldImpl::teleport(BodySlot& b, const glm::mat4& world) {
  const Pose p = decompose(world);
  const btTransform t(toBt(p.rotation), toBt(p.position + p.rotation * b.centerOfMass));
  btRigidBody& rb = *b.rb;
  rb.setWorldTransform(t);
  // A kinematic body keeps its previous pose as the start of its motion, so the step gives it
  // the speed it was moved at; a dynamic one jumps.
  if (!rb.isKinematicObject()) {
    rb.setInterpolationWorldTransform(t);
    rb.activate(true);
  }
  b.heldRotation = p.rotation;
  if (b.inWorld) world_->updateSingleAabb(&rb);
}

// [SECTION] Sync: transforms and membership into the world

void WorldImpl::sync() {
  stale_ = false;
  // Only what moved since it was last looked at is looked at again; moving parents count.
  const std::uint64_t now = Transform::changeClock();
  const bool all = bodiesChanged_;
  bodiesChanged_ = false;
  // Bodies first: their colliders are placed relative to them.
  for (std::size_t i = 0; i < bodies_.size(); ++i) syncBody(*bodies_[i], now);
  for (std::size_t i = 0; i < colliders_.size(); ++i) syncCollider(*colliders_[i], now, all);
  for (std::size_t i = 0; i < bodies_.size(); ++i) {
    BodySlot& b = *bodies_[i];
    if (b.compoundDirty) rebuildCompound(b);
    b.moved = false;
  }
  stale_ = false;
}

void WorldImpl::syncBody(BodySlot& b, std::uint64_t now) {
  if (b.inWorld && !b.body->transform().changedSince(b.seen)) return;
  b.seen = now;
  const glm::mat4 m = b.body->transform().localToWorld();
  if (m == b.lastMatrix && b.inWorld) return;
  b.lastMatrix = m;
  b.moved = true;
  const vec3 s = scaleOf(m);
  if (glm::any(glm::greaterThan(glm::abs(s - b.scale), vec3(1e-6f)))) {
    b.scale = s;
    b.compoundDirty = true;  // members are built at the body's scale
  }
  teleport(b, m);
}

void WorldImpl::syncCollider(ColliderSlot& s, std::uint64_t now, bool all) {
  // Unmoved, with the same parents and bodies, as it was placed: nothing to tell the world.
  // (A collider that turns trigger or solid leaves the world and comes back as a new slot.)
  const Transform& t = *s.transform;
  if (!all && s.placement != Placement::None && !s.shapeDirty && !(s.owner && s.owner->moved) &&
      !t.changedSince(s.seen))
    return;
  s.seen = now;
  Collider& c = *s.collider;
  // One walk up the tree: the matrix below the nearest body (or to the root) and that body.
  glm::mat4 m = t.localMatrix();
  BodySlot* owner = nullptr;
  if (!s.character) {
    if ((owner = bodyOn(t.gameObject()))) m = glm::mat4(1.0f);
    for (const Transform* p = t.parent(); p && !owner; p = p->parent()) {
      if ((owner = bodyOn(p->gameObject()))) break;
      m = p->localMatrix() * m;
    }
  } else {
    for (const Transform* p = t.parent(); p; p = p->parent()) m = p->localMatrix() * m;
  }
  const Collider::Shape::Kind kind = c.shape().kind;
  const bool solid = kind == Collider::Shape::Kind::Box || kind == Collider::Shape::Kind::Sphere ||
                     kind == Collider::Shape::Kind::Capsule;
  const Placement want = owner && solid && !c.isTrigger() ? Placement::Member : Placement::Own;
  if (s.placement != want || s.owner != owner || s.trigger != c.isTrigger() || s.shapeDirty) {
    const bool rebuild = s.shapeDirty;
    unplaceCollider(s);
    if (rebuild) {  // no compound holds the old shape any more
      s.shape.reset();
      s.mesh.reset();
    }
    placeCollider(s, want, owner, m);
    return;
  }
  if (want == Placement::Member) {
    if (m != s.lastMatrix) {
      s.lastMatrix = m;
      owner->compoundDirty = true;
    }
    return;
  }
  if (m != s.lastMatrix || (owner && owner->moved)) {
    s.lastMatrix = m;
    setOwnPose(s, owner ? owner->lastMatrix * m : m);
  }
}

// [SECTION] Step

void WorldImpl::step(float dt) {
  // Hand-made changes since the last step (including the physics-step callbacks just run) go in first.
  sync();
  holdFrozenAxes();
  world_->stepSimulation(dt, 0, dt);
  ++steps_;
  writeBack();
  updateTriggers();
}

void WorldImpl::holdFrozenAxes() {
  for (auto& bp : bodies_) {
    BodySlot& b = *bp;
    btRigidBody& rb = *b.rb;
    b.awake = rb.isActive();
    if (!b.inWorld || rb.isKinematicObject()) continue;
    const Rigidbody& r = *b.body;
    // Bullet's factors stop forces on frozen axes; a velocity set by hand or turned in by the
    // inertia of a rotated body is cleared here.
    if (r.frozenRotation() != AxisMask::None)
      rb.setAngularVelocity(rb.getAngularVelocity() * factorFor(r.frozenRotation()));
    if (r.frozenPosition() != AxisMask::None)
      rb.setLinearVelocity(rb.getLinearVelocity() * factorFor(r.frozenPosition()));
  }
}

void WorldImpl::writeBack() {
  for (std::size_t i = 0; i < bodies_.size(); ++i) {
    BodySlot& b = *bodies_[i];
    btRigidBody& rb = *b.rb;
    if (!b.inWorld || rb.isKinematicObject()) continue;
    // Asleep before and after the step: it did not move. (One that fell asleep in this step still moved in it.)
    if (!b.awake && !rb.isActive()) continue;
    const Rigidbody& r = *b.body;
    btTransform t = rb.getWorldTransform();
    quat rot = toQuat(t.getRotation());
    const int frozen = frozenCount(r.frozenRotation());
    if (frozen >= 2) {
      // Turning about one axis at most: keep exactly that part of the turn since the freeze,
      // so that small numeric leaks into the frozen axes never add up.
      rot = frozen == 3 ? b.heldRotation
                        : twistAbout(freeAxis(r.frozenRotation()), rot * glm::inverse(b.heldRotation)) * b.heldRotation;
      t.setRotation(toBt(rot));
      rb.setWorldTransform(t);
      rb.setInterpolationWorldTransform(t);
      rb.setAngularVelocity(rb.getAngularVelocity() * factorFor(r.frozenRotation()));
    } else if (frozen == 1) {
      rb.setAngularVelocity(rb.getAngularVelocity() * factorFor(r.frozenRotation()));
    }
    const vec3 pos = toVec(t.getOrigin()) - rot * b.centerOfMass;
    Transform& tr = b.body->transform();
    const Pose last = decompose(b.lastMatrix);
    if (pos == last.position && (frozen == 3 || rot == last.rotation)) continue;
    tr.setPosition(pos);
    if (frozen < 3) tr.setRotation(rot);
    if (frozen < 2) b.heldRotation = rot;
    b.lastMatrix = tr.localToWorld();
    b.moved = true;
    world_->updateSingleAabb(&rb);
  }
  // Triggers and meshes that follow a body go with it now, so queries after the step see them there.
  for (std::size_t i = 0; i < colliders_.size(); ++i) {
    ColliderSlot& s = *colliders_[i];
    if (s.placement == Placement::Own && s.owner && s.owner->moved) setOwnPose(s, s.owner->lastMatrix * s.lastMatrix);
  }
  for (auto& b : bodies_) b->moved = false;
}

// [SECTION] Triggers

void WorldImpl::updateTriggers() {
  std::vector<TriggerPair> now;
  const int n = dispatcher_->getNumManifolds();
  for (int i = 0; i < n; ++i) {
    const btPersistentManifold* m = dispatcher_->getManifoldByIndexInternal(i);
    const btCollisionObject* a = m->getBody0();
    const btCollisionObject* b = m->getBody1();
    if (a->hasContactResponse() && b->hasContactResponse()) continue;  // no trigger in this pair
    for (int k = 0; k < m->getNumContacts(); ++k) {
      const btManifoldPoint& pt = m->getContactPoint(k);
      // Manifolds outlive the overlap by a margin: only touching points count.
      if (pt.getDistance() > 0) continue;
      Collider* ca = colliderFor(a, pt.m_index0);
      Collider* cb = colliderFor(b, pt.m_index1);
      if (!ca || !cb || ca == cb) continue;
      now.push_back(std::less<Collider*>()(ca, cb) ? TriggerPair{ca, cb} : TriggerPair{cb, ca});
    }
  }
  std::sort(now.begin(), now.end());
  now.erase(std::unique(now.begin(), now.end()), now.end());
  std::vector<TriggerPair> entered, exited;
  std::set_difference(now.begin(), now.end(), pairs_.begin(), pairs_.end(), std::back_inserter(entered));
  std::set_difference(pairs_.begin(), pairs_.end(), now.begin(), now.end(), std::back_inserter(exited));
  if (entered.empty() && exited.empty()) return;
  pairs_ = std::move(now);

  // Callbacks may disable or destroy colliders (which ends their pairs at once) or move
  // things: every event is checked against the live state just before it is delivered.
  struct Event {
    Ref<Collider> a, b;
    bool enter;
  };
  std::vector<Event> events;
  events.reserve(entered.size() + exited.size());
  // The trigger's side hears first (pointer order between two triggers).
  auto event = [](const TriggerPair& p, bool enter) {
    return !p.a->isTrigger() && p.b->isTrigger() ? Event{p.b, p.a, enter} : Event{p.a, p.b, enter};
  };
  for (const TriggerPair& p : exited) events.push_back(event(p, false));
  for (const TriggerPair& p : entered) events.push_back(event(p, true));
  for (Event& e : events) {
    Collider* a = e.a.get();
    Collider* b = e.b.get();
    if (!a || !b) continue;
    if (e.enter && !std::binary_search(pairs_.begin(), pairs_.end(),
                                       std::less<Collider*>()(a, b) ? TriggerPair{a, b} : TriggerPair{b, a}))
      continue;
    deliver(*a, *b, e.enter);
    if (e.a && e.b) deliver(*b, *a, e.enter);
  }
  stale_ = true;
}

void WorldImpl::deliver(Collider& self, Collider& other, bool enter) {
  const char* what = enter ? "onTriggerEnter" : "onTriggerExit";
  Ref<Collider> otherRef(&other);
  auto send = [&](GameObject& go) {
    std::vector<Ref<Component>> targets;
    targets.reserve(go.components().size());
    for (const auto& c : go.components()) targets.emplace_back(c.get());
    for (const Ref<Component>& ref : targets) {
      Component* c = ref.get();
      Collider* o = otherRef.get();
      if (!o) return;
      if (!c || !c->isActiveAndEnabled()) continue;
      guardedCall(*c, what, [&] {
        if (enter)
          c->onTriggerEnter(*o);
        else
          c->onTriggerExit(*o);
      });
    }
  };
  GameObject& go = self.gameObject();
  send(go);
  // The body the collider moves with hears of it too.
  if (Rigidbody* body = self.attachedRigidbody(); body && &body->gameObject() != &go && !self.destroyed())
    send(body->gameObject());
}

}  // namespace engine::physics_detail
