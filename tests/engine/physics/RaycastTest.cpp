// Ray casts and sphere overlaps: ordering and hit data, layer masks, disabled colliders and
// triggers, compound children, meshes, and rays that make no sense.

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <set>

#include "tests/engine/physics/PhysicsFixture.h"

namespace physics_test {
namespace {

using RaycastTest = PhysicsTest;

std::set<int> hitLayers(const std::vector<RaycastHit>& hits) {
  std::set<int> out;
  for (const RaycastHit& hit : hits) out.insert(hit.collider->gameObject().layer());
  return out;
}

TEST_F(RaycastTest, AllHitsComeNearestFirstWithPointNormalAndDistance) {
  // Made far to near, so that creation order is not the answer.
  box("far", vec3(0, 0, 15));
  box("mid", vec3(0, 0, 10));
  box("near", vec3(0, 0, 5));
  box("aside", vec3(3, 0, 8));

  const std::vector<RaycastHit> hits = Physics::raycastAll(vec3(0), vec3(0, 0, 2));  // any length of direction
  ASSERT_EQ(hits.size(), 3u);
  const char* names[] = {"near", "mid", "far"};
  for (std::size_t i = 0; i < hits.size(); ++i) {
    SCOPED_TRACE(names[i]);
    EXPECT_EQ(hits[i].collider->name(), names[i]);
    const float face = 4.5f + 5.0f * static_cast<float>(i);
    EXPECT_NEAR(hits[i].distance, face, 1e-3f);
    EXPECT_NEAR(hits[i].point.z, face, 1e-3f);
    EXPECT_NEAR(hits[i].normal.z, -1.0f, 1e-4f);
    EXPECT_EQ(hits[i].rigidbody(), nullptr);
    EXPECT_EQ(hits[i].transform(), &hits[i].collider->transform());
  }

  const auto nearest = Physics::raycast(vec3(0), vec3(0, 0, 1));
  ASSERT_TRUE(nearest);
  EXPECT_EQ(nearest->collider->name(), "near");
  // The length limits the segment.
  EXPECT_EQ(Physics::raycastAll(vec3(0), vec3(0, 0, 1), 12.0f).size(), 2u);
  EXPECT_FALSE(Physics::raycast(vec3(0), vec3(0, 0, 1), 4.0f));
  // Pointing away: nothing.
  RaycastHit untouched;
  EXPECT_FALSE(Physics::raycast(vec3(0), vec3(0, 0, -1), untouched));
  EXPECT_FALSE(untouched.collider);
}

TEST_F(RaycastTest, LayerMaskSelectsExactlyItsLayers) {
  for (int layer = 0; layer < 32; ++layer)
    box("layer" + std::to_string(layer), vec3(0, 0, 2.0f + 2.0f * static_cast<float>(layer)), vec3(1.0f), layer);

  std::set<int> all;
  for (int l = 0; l < 32; ++l) all.insert(l);
  std::set<int> walkThrough = all;
  for (int l : {2, 4, 26, 27, 29}) walkThrough.erase(l);
  EXPECT_EQ(static_cast<unsigned>(-738197525), 0xD3FFFFEBu);

  struct Case {
    const char* what;
    int mask;
    std::set<int> layers;
  };
  const Case cases[] = {
      {"all layers", Physics::kAllLayers, all},
      {"no layer", 0, {}},
      {"every layer but 2, 4, 26, 27, 29", -738197525, walkThrough},
      {"layer 31 only (the sign bit)", static_cast<int>(1u << 31), {31}},
      {"layers 0 and 5", Physics::layerMask({0, 5}), {0, 5}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto hits = Physics::raycastAll(vec3(0), vec3(0, 0, 1), 100.0f, c.mask);
    EXPECT_EQ(hitLayers(hits), c.layers);
    EXPECT_EQ(hits.size(), c.layers.size());
    // The nearest hit honours the mask too.
    const auto nearest = Physics::raycast(vec3(0), vec3(0, 0, 1), 100.0f, c.mask);
    if (c.layers.empty()) {
      EXPECT_FALSE(nearest);
    } else {
      ASSERT_TRUE(nearest);
      EXPECT_EQ(nearest->collider->gameObject().layer(), *c.layers.begin());
    }
  }

  // A layer changed at run time is seen by the next query.
  GameObject::find("layer0")->setLayer(2);
  EXPECT_EQ(Physics::raycast(vec3(0), vec3(0, 0, 1), 100.0f, -738197525)->collider->name(), "layer1");
}

TEST_F(RaycastTest, DisabledInactiveAndDestroyedCollidersAreNeverHit) {
  BoxCollider* front = box("front", vec3(0, 0, 5));
  box("back", vec3(0, 0, 10));
  auto nearestName = [] {
    const auto hit = Physics::raycast(vec3(0), vec3(0, 0, 1));
    return hit ? hit->collider->name() : std::string("nothing");
  };
  EXPECT_EQ(nearestName(), "front");

  front->setEnabled(false);
  EXPECT_EQ(nearestName(), "back");
  EXPECT_EQ(Physics::raycastAll(vec3(0), vec3(0, 0, 1)).size(), 1u);
  front->setEnabled(true);
  EXPECT_EQ(nearestName(), "front");

  front->gameObject().setActive(false);
  EXPECT_EQ(nearestName(), "back");
  front->gameObject().setActive(true);
  EXPECT_EQ(nearestName(), "front");

  destroyNow(&front->gameObject());
  EXPECT_EQ(nearestName(), "back");
  h.step();
  EXPECT_EQ(nearestName(), "back");
}

TEST_F(RaycastTest, TriggersAreHitOnlyWhenAsked) {
  box("zone", vec3(0, 0, 5))->setTrigger(true);
  box("wall", vec3(0, 0, 10));
  EXPECT_EQ(Physics::raycast(vec3(0), vec3(0, 0, 1))->collider->name(), "zone");
  EXPECT_EQ(Physics::raycast(vec3(0), vec3(0, 0, 1), Physics::kInfinity, Physics::kAllLayers, TriggerHits::Ignore)
                ->collider->name(),
            "wall");
  EXPECT_EQ(Physics::raycastAll(vec3(0), vec3(0, 0, 1), 50.0f, Physics::kAllLayers, TriggerHits::Ignore).size(), 1u);
  EXPECT_EQ(Physics::raycastAll(vec3(0), vec3(0, 0, 1)).size(), 2u);
}

TEST_F(RaycastTest, CompoundChildrenAreHitAsThemselvesWithTheirOwnLayers) {
  GameObject* root = object("crate", vec3(0, 0, 10));
  auto* body = root->addComponent<Rigidbody>();
  body->setKinematic(true);
  GameObject* left = object("left", vec3(-2, 0, 10), &root->transform());
  left->addComponent<BoxCollider>();
  left->setLayer(3);
  GameObject* right = object("right", vec3(2, 0, 10), &root->transform());
  right->addComponent<SphereCollider>();
  right->setLayer(4);

  const auto l = Physics::raycast(vec3(-2, 0, 0), vec3(0, 0, 1));
  const auto r = Physics::raycast(vec3(2, 0, 0), vec3(0, 0, 1));
  ASSERT_TRUE(l);
  ASSERT_TRUE(r);
  EXPECT_EQ(l->collider->name(), "left");
  EXPECT_EQ(r->collider->name(), "right");
  EXPECT_EQ(l->rigidbody(), body);
  EXPECT_EQ(r->rigidbody(), body);
  EXPECT_NEAR(r->distance, 9.5f, 1e-3f);
  EXPECT_EQ(world().bodyCount(), 1u);

  // A mask without the right child's layer passes through it, though the compound is one object.
  EXPECT_FALSE(Physics::raycast(vec3(2, 0, 0), vec3(0, 0, 1), 100.0f, ~(1 << 4)));
  EXPECT_TRUE(Physics::raycast(vec3(-2, 0, 0), vec3(0, 0, 1), 100.0f, ~(1 << 4)));

  // A child disabled leaves the compound; its sibling is still hit.
  left->getComponent<BoxCollider>()->setEnabled(false);
  EXPECT_FALSE(Physics::raycast(vec3(-2, 0, 0), vec3(0, 0, 1)));
  EXPECT_EQ(Physics::raycast(vec3(2, 0, 0), vec3(0, 0, 1))->collider->name(), "right");
}

TEST_F(RaycastTest, MeshIsHitFromTheFrontOnce) {
  // A closed unit cube of triangles, faces wound outwards.
  GameObject* go = object("mesh", vec3(0, 0, 5));
  auto* mesh = go->addComponent<MeshCollider>();
  std::vector<vec3> v = {{-0.5f, -0.5f, -0.5f}, {0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, -0.5f}, {-0.5f, 0.5f, -0.5f},
                         {-0.5f, -0.5f, 0.5f},  {0.5f, -0.5f, 0.5f},  {0.5f, 0.5f, 0.5f},  {-0.5f, 0.5f, 0.5f}};
  std::vector<int> idx = {0, 2, 1, 0, 3, 2, 4, 5, 6, 4, 6, 7, 0, 1, 5, 0, 5, 4,
                          3, 6, 2, 3, 7, 6, 0, 4, 7, 0, 7, 3, 1, 2, 6, 1, 6, 5};
  mesh->setTriangles(v, idx);
  const auto hits = Physics::raycastAll(vec3(0.1f, 0.1f, 0), vec3(0, 0, 1));
  ASSERT_EQ(hits.size(), 1u);
  EXPECT_NEAR(hits[0].distance, 4.5f, 1e-3f);
  EXPECT_NEAR(hits[0].normal.z, -1.0f, 1e-3f);

  // Bad triangles are dropped with a log line; the good ones stay.
  mesh->setTriangles(v, {0, 2, 1, 0, 3, 2, 0, 99, 1, 4, 5});
  EXPECT_EQ(mesh->triangleCount(), 2u);
  EXPECT_TRUE(testkit::Harness::logged("triangle(s) with a bad index"));
  EXPECT_TRUE(Physics::raycast(vec3(0.1f, 0.1f, 0), vec3(0, 0, 1)));
  // No triangles at all: nothing to hit, and no crash.
  mesh->setTriangles({}, {});
  EXPECT_FALSE(Physics::raycast(vec3(0.1f, 0.1f, 0), vec3(0, 0, 1)));
}

TEST_F(RaycastTest, AScaledMeshIsHitWhereItsScaledTrianglesAreAndFollowsNewTriangles) {
  // A unit cube of triangles on an object stretched and mirrored, then scaled back, then given
  // a larger cube: each ray meets the shape as it is now, new triangles at once.
  auto cube = [](float half) {
    std::vector<vec3> v;
    for (int i = 0; i < 8; ++i) v.push_back(half * vec3(i & 1 ? 1 : -1, i & 2 ? 1 : -1, i & 4 ? 1 : -1));
    return v;
  };
  const std::vector<int> idx = {0, 2, 3, 0, 3, 1, 4, 5, 7, 4, 7, 6, 0, 1, 5, 0, 5, 4,
                                2, 6, 7, 2, 7, 3, 0, 4, 6, 0, 6, 2, 1, 3, 7, 1, 7, 5};
  GameObject* go = object("mesh", vec3(0, 0, 5));
  go->transform().setLocalScale(vec3(2, 1, -3));
  auto* mesh = go->addComponent<MeshCollider>();
  mesh->setTriangles(cube(0.5f), idx);
  const auto along = [](vec3 from, vec3 dir) {
    const auto hit = Physics::raycast(from, dir);
    return hit ? hit->distance : -1.0f;
  };
  EXPECT_NEAR(along(vec3(0.1f, 0.1f, 0), vec3(0, 0, 1)), 3.5f, 1e-3f);
  EXPECT_NEAR(along(vec3(-10, 0.1f, 5), vec3(1, 0, 0)), 9.0f, 1e-3f);
  EXPECT_NEAR(along(vec3(0.1f, 10, 5), vec3(0, -1, 0)), 9.5f, 1e-3f);
  go->transform().setLocalScale(vec3(1));
  Physics::syncTransforms();
  EXPECT_NEAR(along(vec3(0.1f, 0.1f, 0), vec3(0, 0, 1)), 4.5f, 1e-3f);
  mesh->setTriangles(cube(1), idx);
  EXPECT_NEAR(along(vec3(0.1f, 0.1f, 0), vec3(0, 0, 1)), 4.0f, 1e-3f);
  EXPECT_NEAR(along(vec3(-10, 0.1f, 5), vec3(1, 0, 0)), 9.0f, 1e-3f);
  h.step(2);
  EXPECT_NEAR(along(vec3(0.1f, 10, 5), vec3(0, -1, 0)), 9.0f, 1e-3f);
}

TEST_F(RaycastTest, StaticShapesAndTheSameShapesOnABodyAreHitAlike) {
  // Static boxes and spheres are intersected by the engine, bodies by Bullet: the same hits, to
  // Bullet's accuracy (its convex cast stops within about 0.01 of the surface, and its normal
  // is only roughly right). The rays aim through the middle, or away, so that none grazes an
  // edge within that accuracy.
  std::mt19937 rng(11);
  std::uniform_real_distribution<float> u(-1.0f, 1.0f);
  for (bool sphere : {false, true}) {
    SCOPED_TRACE(sphere ? "sphere" : "box");
    auto make = [&](const char* name, bool body) {
      GameObject* go = object(name, vec3(1, 2, 3));
      go->transform().setEulerAngles(vec3(20, 35, 50));
      go->transform().setLocalScale(vec3(1, 2, 0.5f));
      if (sphere)
        go->addComponent<SphereCollider>()->setCenter(vec3(0.2f, 0, 0));
      else
        go->addComponent<BoxCollider>()->setSize(vec3(1, 2, 3));
      if (body) go->addComponent<Rigidbody>()->setKinematic(true);
      return go;
    };
    GameObject* still = make("static", false);
    GameObject* moving = make("body", true);
    int hits = 0;
    for (int i = 0; i < 200; ++i) {
      const vec3 origin = vec3(1, 2, 3) + vec3(u(rng), u(rng), u(rng)) * 6.0f;
      const vec3 aim = vec3(1, 2, 3) + vec3(u(rng), u(rng), u(rng)) * 0.25f - origin;
      const vec3 dir = i % 4 == 3 ? -aim : aim;
      moving->setActive(false);
      still->setActive(true);
      const auto a = Physics::raycast(origin, dir, 20.0f);
      still->setActive(false);
      moving->setActive(true);
      const auto b = Physics::raycast(origin, dir, 20.0f);
      ASSERT_EQ(a.has_value(), b.has_value()) << i;
      if (!a) continue;
      ++hits;
      EXPECT_NEAR(a->distance, b->distance, 0.03f) << i;
      // The engine's normal is the exact one; Bullet's only faces the ray.
      const Transform& t = still->transform();
      if (sphere) {
        EXPECT_NEAR(glm::dot(a->normal, glm::normalize(a->point - t.transformPoint(vec3(0.2f, 0, 0)))), 1.0f, 1e-4f);
      } else {
        const float face = std::max({std::fabs(glm::dot(a->normal, t.right())), std::fabs(glm::dot(a->normal, t.up())),
                                     std::fabs(glm::dot(a->normal, t.forward()))});
        EXPECT_NEAR(face, 1.0f, 1e-4f) << i;
      }
      EXPECT_LT(glm::dot(b->normal, dir), 0.0f) << i;
      EXPECT_EQ(a->collider->name(), "static");
      EXPECT_EQ(b->rigidbody(), moving->getComponent<Rigidbody>());
    }
    EXPECT_GT(hits, 100);
    EXPECT_LT(hits, 190);  // some rays point away
    destroyNow(still);
    destroyNow(moving);
  }
}

TEST_F(RaycastTest, RaysThatMakeNoSenseHitNothing) {
  box("wall", vec3(0, 0, 5));
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    const char* what;
    vec3 origin, direction;
    float length;
  };
  const Case cases[] = {
      {"zero direction", vec3(0), vec3(0), 10.0f},
      {"zero length", vec3(0), vec3(0, 0, 1), 0.0f},
      {"negative length", vec3(0), vec3(0, 0, 1), -5.0f},
      {"NaN length", vec3(0), vec3(0, 0, 1), nan},
      {"NaN direction", vec3(0), vec3(nan, 0, 1), 10.0f},
      {"NaN origin", vec3(0, nan, 0), vec3(0, 0, 1), 10.0f},
      {"infinite direction", vec3(0), vec3(0, 0, Physics::kInfinity), 10.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_FALSE(Physics::raycast(c.origin, c.direction, c.length));
    EXPECT_TRUE(Physics::raycastAll(c.origin, c.direction, c.length).empty());
  }
  EXPECT_EQ(testkit::Harness::loggedCount("non-finite origin, direction or length"), 1);
  // An infinite length is fine, and a ray starting inside a box does not hit that box.
  EXPECT_TRUE(Physics::raycast(vec3(0), vec3(0, 0, 1), Physics::kInfinity));
  EXPECT_FALSE(Physics::raycast(vec3(0, 0, 5), vec3(0, 0, 1)));
  RaycastHit hit;
  EXPECT_FALSE(Physics::linecast(vec3(0), vec3(0, 0, 4), hit));
  EXPECT_TRUE(Physics::linecast(vec3(0), vec3(0, 0, 6), hit));
  EXPECT_FALSE(Physics::linecast(vec3(0), vec3(0), hit));
}

TEST_F(RaycastTest, MovedCollidersAreFoundWhereTheyAreNow) {
  BoxCollider* b = box("mover", vec3(0, 0, 5));
  h.step();
  b->transform().setPosition(vec3(0, 0, 20));
  b->setSize(vec3(1, 1, 4));  // and grown: its face is now at 18
  h.step();
  const auto hit = Physics::raycast(vec3(0), vec3(0, 0, 1));
  ASSERT_TRUE(hit);
  EXPECT_NEAR(hit->distance, 18.0f, 1e-3f);
  // Inside one callback, syncTransforms makes a hand move visible at once.
  b->transform().setPosition(vec3(0, 0, 30));
  Physics::syncTransforms();
  EXPECT_NEAR(Physics::raycast(vec3(0), vec3(0, 0, 1))->distance, 28.0f, 1e-3f);
  // The object's scale counts.
  b->transform().setLocalScale(vec3(1, 1, 2));
  Physics::syncTransforms();
  EXPECT_NEAR(Physics::raycast(vec3(0), vec3(0, 0, 1))->distance, 26.0f, 1e-3f);
}

TEST_F(RaycastTest, SphereOverlapFindsWhatItTouches) {
  box("inside", vec3(0));
  box("touching", vec3(2.2f, 0, 0));  // face at 1.7, within radius 2
  box("outside", vec3(4, 0, 0));
  box("zone", vec3(0, 1.5f, 0))->setTrigger(true);
  box("other layer", vec3(-1.5f, 0, 0), vec3(1.0f), 8);
  ball("ball", vec3(0, -1.5f, 0));

  auto names = [](const std::vector<Collider*>& cs) {
    std::set<std::string> out;
    for (Collider* c : cs) out.insert(c->name());
    return out;
  };
  EXPECT_EQ(names(Physics::overlapSphere(vec3(0), 2.0f)),
            (std::set<std::string>{"inside", "touching", "zone", "other layer", "ball"}));
  EXPECT_EQ(names(Physics::overlapSphere(vec3(0), 2.0f, ~(1 << 8), TriggerHits::Ignore)),
            (std::set<std::string>{"inside", "touching", "ball"}));
  EXPECT_TRUE(Physics::overlapSphere(vec3(0, 50, 0), 1.0f).empty());
  EXPECT_TRUE(Physics::overlapSphere(vec3(0), std::numeric_limits<float>::quiet_NaN()).empty());
  EXPECT_TRUE(Physics::overlapSphere(vec3(0), -1.0f).empty());
}

}  // namespace
}  // namespace physics_test
