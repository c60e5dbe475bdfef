// Baked ambient occlusion: ground under a table top is darker than open ground, the shade
// never goes below its floor, and baking touches only the colours (the shape stays as the
// mesh library made it, closed and facing out), its stand-ins for drawing small included.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>

#include "engine/render/Mesh.h"
#include "engine/render/Occlusion.h"

namespace {

using namespace engine;

float brightness(const Mesh& m, std::size_t v) { return m.colors[v].r; }

// The vertex of a mesh nearest a point, among those facing about `facing` (corners of a box
// have one vertex per face).
std::size_t nearest(const Mesh& m, vec3 p, vec3 facing = vec3(0, 1, 0)) {
  std::size_t best = m.positions.size();
  for (std::size_t i = 0; i < m.positions.size(); ++i)
    if (glm::dot(m.normals[i], facing) > 0.5f && (best == m.positions.size() || glm::distance(m.positions[i], p) < glm::distance(m.positions[best], p)))
      best = i;
  return best;
}

TEST(Occlusion, GroundUnderATableIsDarkerThanOpenGroundAndTheTableDarkerLow) {
  // A 10 m square of ground in 1 m cells, a table top 2 x 1 m at 0.9 m over its middle, a leg.
  auto ground = Mesh::plane(10, 10, 10);
  const auto top = Mesh::box({2, 0.08f, 1});
  const auto leg = Mesh::box({0.08f, 0.9f, 0.08f});
  const std::array<Occluder, 2> table{{{top.get(), poseMatrix({0, 0.9f, 0})}, {leg.get(), poseMatrix({0.9f, 0.45f, 0.4f})}}};
  OcclusionBake bake;
  bake.reach = 2;
  bakeOcclusion(*ground, bake, table);
  const float under = brightness(*ground, nearest(*ground, {0, 0, 0}));
  const float open = brightness(*ground, nearest(*ground, {4, 0, 4}));
  EXPECT_FLOAT_EQ(open, 1.0f);
  EXPECT_LT(under, open - 0.1f);

  // The leg itself, standing on the ground: its foot is darker than its top, seen from the side.
  auto ownLeg = Mesh::box({0.08f, 0.9f, 0.08f});
  bake.groundY = -0.45f;
  bake.reach = 0.6f;
  bakeOcclusion(*ownLeg, bake);
  const vec3 side(1, 0, 0);
  EXPECT_LT(brightness(*ownLeg, nearest(*ownLeg, {0.04f, -0.45f, 0}, side)) + 0.1f,
            brightness(*ownLeg, nearest(*ownLeg, {0.04f, 0.45f, 0}, side)));
}

TEST(Occlusion, NoVertexGoesBelowTheFloorEvenWhenShutInAndColoursAreKept) {
  // A small ball inside a closed box that hides its whole sky, its colours a dark red.
  auto ball = Mesh::sphere(0.1f, 8, 6);
  ball->colors.assign(ball->positions.size(), Color{0.5f, 0.2f, 0.2f, 0.7f});
  ball->markChanged();
  const auto shell = Mesh::box(vec3(1));
  const std::array<Occluder, 1> box{{{shell.get(), glm::mat4(1.0f)}}};
  OcclusionBake bake;
  bake.reach = 5;
  bake.strength = 0.55f;
  bakeOcclusion(*ball, bake, box);
  for (const Color& c : ball->colors) {
    EXPECT_GE(c.r, 0.5f * (1 - 0.55f) - 1e-4f);
    EXPECT_LT(c.r, 0.5f * 0.6f);  // well shut in: near the floor
    EXPECT_NEAR(c.g / c.r, 0.4f, 1e-4f);  // the hue stays
    EXPECT_FLOAT_EQ(c.a, 0.7f);
  }
}

TEST(Occlusion, OnlyTheColoursChangeAndTheStandInsAreShadedToo) {
  // A barrel-like lathe on the ground: the shape the mesh library made must survive as it is.
  const std::vector<vec2> profile{{0.27f, 0}, {0.31f, 0.3f}, {0.32f, 0.45f}, {0.31f, 0.6f}, {0.27f, 0.9f}};
  auto barrel = Mesh::lathe(profile, 16, "barrel");
  const auto before = *barrel;
  ASSERT_TRUE(barrel->hasLods());
  OcclusionBake bake;
  bake.groundY = 0;
  bake.reach = 0.5f;
  bakeOcclusion(*barrel, bake);
  EXPECT_EQ(barrel->positions, before.positions);
  EXPECT_EQ(barrel->normals, before.normals);
  EXPECT_EQ(barrel->indices, before.indices);
  ASSERT_EQ(barrel->colors.size(), barrel->positions.size());
  const float foot = brightness(*barrel, nearest(*barrel, {0.27f, 0.0f, 0}, {1, 0, 0}));
  const float top = brightness(*barrel, nearest(*barrel, {0.27f, 0.9f, 0}, {1, 0, 0}));
  EXPECT_LT(foot, top);
  ASSERT_FALSE(barrel->lods().empty());
  for (const Mesh::Lod& l : barrel->lods()) {
    ASSERT_EQ(l.mesh->colors.size(), l.mesh->positions.size());
    EXPECT_LT(std::min_element(l.mesh->colors.begin(), l.mesh->colors.end(), [](Color a, Color b) { return a.r < b.r; })->r, 1.0f);
  }
}

}  // namespace
