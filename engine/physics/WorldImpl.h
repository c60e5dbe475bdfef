#pragma once
// Internal to engine/physics; game code never includes this header. The Bullet world behind
// PhysicsWorld and what it keeps for each collider and body. Bullet types are only declared
// here; the .cpp files of this folder include Bullet itself.

#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/Math.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"

class btBroadphaseInterface;
class btCollisionConfiguration;
class btCollisionDispatcher;
class btCollisionObject;
class btCollisionShape;
class btCompoundShape;
class btConstraintSolver;
class btConvexShape;
class btDiscreteDynamicsWorld;
class btOverlapFilterCallback;
class btRigidBody;
class btTriangleIndexVertexArray;

namespace engine {
class CharacterController;
class GameObject;
class Rigidbody;
}  // namespace engine

namespace engine::physics_detail {

struct BodySlot;

/// Where a collider's shape sits in the Bullet world.
enum class Placement : std::uint8_t {
  None,    // not placed yet: the next sync places it
  Member,  // a child shape of its body's compound
  Own,     // its own collision object: static, a trigger or mesh following a body, or a character
};

struct ColliderSlot {
  ColliderSlot();
  ~ColliderSlot();
  Collider* collider = nullptr;
  const Transform* transform = nullptr;  // the collider's, kept here for the sync's quick look
  std::size_t index = 0;                 // position in WorldImpl::colliders_
  Placement placement = Placement::None;
  BodySlot* owner = nullptr;  // the body it moves with (members and followers)
  int childIndex = -1;        // members: index in the owner's compound
  bool trigger = false;
  bool character = false;
  bool shapeDirty = true;
  std::uint64_t seen = 0;  // the transform clock when its pose was last taken (Transform::changeClock)
  // Members and followers: the object's matrix relative to the owner's object (the owner's
  // own matrix left out). Otherwise: the world matrix. What the world was last told.
  glm::mat4 lastMatrix{0.0f};
  vec3 shapeScale{0.0f};  // the scale the shape was built for
  std::unique_ptr<btCollisionShape> shape;
  std::unique_ptr<btTriangleIndexVertexArray> mesh;  // meshes: the collider's triangles, as Bullet reads them
  std::unique_ptr<btCollisionObject> object;  // Own only
};

struct BodySlot {
  BodySlot();
  ~BodySlot();
  Rigidbody* body = nullptr;
  std::size_t index = 0;  // position in WorldImpl::bodies_
  std::unique_ptr<btRigidBody> rb;
  std::unique_ptr<btCompoundShape> compound;
  std::unique_ptr<btCollisionShape> placeholder;  // the shape of a body without solid colliders
  std::vector<ColliderSlot*> members;             // in compound child order
  glm::mat4 lastMatrix{0.0f};                     // the object's world matrix, as last seen or written
  std::uint64_t seen = 0;                         // the transform clock when lastMatrix was taken
  vec3 scale{1.0f};                               // the object's world scale
  vec3 centerOfMass{0.0f};                        // from the object's origin, in its rotated, unscaled frame
  quat heldRotation{1, 0, 0, 0};                  // the rotation kept while every rotation axis is frozen
  float inertiaScale = 1;                         // inertia of the shape for a mass of 1
  vec3 unitInertia{1.0f};
  bool inWorld = false;
  bool compoundDirty = true;
  bool moved = false;  // its pose changed since the followers were placed
  bool ghost = true;   // no solid collider: moves, but touches nothing and rays pass it
  bool awake = false;  // awake when the last step began
};

/// A trigger overlap between two colliders, kept in a sorted list (a < b).
struct TriggerPair {
  Collider* a;
  Collider* b;
  friend bool operator<(const TriggerPair& x, const TriggerPair& y) {
    return x.a != y.a ? std::less<Collider*>()(x.a, y.a) : std::less<Collider*>()(x.b, y.b);
  }
  friend bool operator==(const TriggerPair&, const TriggerPair&) = default;
};

/// A surface met by a character's sweep.
struct SweepHit {
  float fraction = 1;  // of the way from start to end
  vec3 normal{0.0f};
};

class WorldImpl {
 public:
  WorldImpl();
  ~WorldImpl();
  WorldImpl(const WorldImpl&) = delete;
  WorldImpl& operator=(const WorldImpl&) = delete;

  // [SECTION] Membership (called by the components)
  void addCollider(Collider& c);
  /// Takes the collider out; its trigger pairs end with exit callbacks unless `deliverExits` is false.
  void removeCollider(Collider& c, bool deliverExits = true);
  /// A size, centre or axis changed.
  void colliderShapeChanged(Collider& c);
  void addBody(Rigidbody& b);
  void removeBody(Rigidbody& b);
  /// Mass, kinematic, gravity, drag, freezing or continuous detection changed.
  void bodyModeChanged(Rigidbody& b);

  // [SECTION] Stepping
  /// One fixed step: sync, step the world, write poses back, deliver trigger callbacks.
  void step(float dt);
  /// Pushes hand-made transform changes and pending membership changes into the world.
  void sync();
  void markStale() { stale_ = true; }
  void syncIfStale() {
    if (stale_) sync();
  }

  // [SECTION] Queries
  std::vector<RaycastHit> raycast(vec3 origin, vec3 direction, float maxDistance, int layerMask, TriggerHits triggers,
                                  bool all);
  std::vector<Collider*> overlapSphere(vec3 centre, float radius, int layerMask, TriggerHits triggers);
  /// Sweeps the character's capsule from one centre to another against solid colliders.
  bool sweepCharacter(const CharacterController& cc, vec3 from, vec3 to, SweepHit& hit);
  /// Pushes a capsule centred at `centre` out of the solid colliders it overlaps; returns the new centre.
  vec3 depenetrateCharacter(const CharacterController& cc, vec3 centre);
  /// Moves the character's collision object to its transform at once (after a move).
  void placeCharacter(const CharacterController& cc);

  vec3 gravity() const { return gravity_; }
  void setGravity(vec3 g);

  std::uint64_t stepCount() const { return steps_; }
  std::size_t colliderCount() const { return colliders_.size(); }
  std::size_t bodyCount() const { return bodies_.size(); }

  /// The collider behind a Bullet object (and compound child index), or nullptr.
  Collider* colliderFor(const btCollisionObject* object, int child) const;
  /// Whether a query may consider this object at all (the per-collider layer test comes later).
  bool queryCandidate(const btCollisionObject* object, std::uint32_t mask, bool triggers) const;
  /// Whether a character's sweep stops at this object.
  bool solidCandidate(const btCollisionObject* object) const;

 private:
  // Membership
  void placeCollider(ColliderSlot& s, Placement p, BodySlot* owner, const glm::mat4& matrix);
  void unplaceCollider(ColliderSlot& s);
  bool buildShape(ColliderSlot& s, vec3 scale);
  void setOwnPose(ColliderSlot& s, const glm::mat4& world);
  void rebuildCompound(BodySlot& b);
  void applyMode(BodySlot& b);
  void teleport(BodySlot& b, const glm::mat4& world);
  BodySlot* bodyOn(const GameObject& go) const;

  // Stepping
  void syncBody(BodySlot& b, std::uint64_t now);
  void syncCollider(ColliderSlot& s, std::uint64_t now, bool all);
  void holdFrozenAxes();
  void writeBack();
  void updateTriggers();
  void exitPairsOf(Collider& c);
  void deliver(Collider& self, Collider& other, bool enter);

  std::unique_ptr<btCollisionConfiguration> config_;
  std::unique_ptr<btCollisionDispatcher> dispatcher_;
  std::unique_ptr<btBroadphaseInterface> broadphase_;
  std::unique_ptr<btOverlapFilterCallback> filter_;
  std::unique_ptr<btConstraintSolver> solver_;
  std::unique_ptr<btDiscreteDynamicsWorld> world_;
  std::unique_ptr<btConvexShape> probe_;  // scratch sphere for overlap queries

  std::vector<std::unique_ptr<ColliderSlot>> colliders_;
  std::vector<std::unique_ptr<BodySlot>> bodies_;
  std::unordered_map<const GameObject*, BodySlot*> bodyByObject_;
  std::vector<TriggerPair> pairs_;  // sorted
  vec3 gravity_{0.0f, -9.81f, 0.0f};
  std::uint64_t steps_ = 0;
  bool stale_ = true;
  // A body came or went: which body each collider belongs to may have changed, so the next
  // sync looks at every collider, moved or not.
  bool bodiesChanged_ = true;
  bool warnedBadRay_ = false;
};

/// The world of the current engine (made on first use).
WorldImpl& world();
/// The world of the current engine if there is one, else nullptr (component teardown).
WorldImpl* worldOrNull();

}  // namespace engine::physics_detail
