// Mesh factories: every closed shape has consistent outward winding and normals, encloses
// the volume it should, and has the bounds its arguments ask for.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>

#include "engine/core/Log.h"
#include "engine/render/Mesh.h"
#include "tests/testkit/Harness.h"

namespace {

using namespace engine;
constexpr float kPi = std::numbers::pi_v<float>;

struct Case {
  const char* name;
  std::function<MeshRef()> make;
  bool closed;
  float volume;  // expected enclosed volume (closed shapes), relative tolerance below
  vec3 size;     // expected bounds size
  float tolerance = 0.04f;
};

float signedVolume(const Mesh& m) {
  double v = 0;
  for (std::size_t t = 0; t < m.indices.size(); t += 3) {
    const vec3 a = m.positions[m.indices[t]], b = m.positions[m.indices[t + 1]], c = m.positions[m.indices[t + 2]];
    v += glm::dot(a, glm::cross(b, c)) / 6.0;
  }
  return static_cast<float>(v);
}

class Factories : public ::testing::TestWithParam<Case> {};

TEST_P(Factories, AreWellFormed) {
  const Case& c = GetParam();
  const MeshRef m = c.make();
  ASSERT_GT(m->triangleCount(), 0u);
  ASSERT_EQ(m->normals.size(), m->positions.size());
  ASSERT_EQ(m->uvs.size(), m->positions.size());
  for (std::uint32_t i : m->indices) ASSERT_LT(i, m->vertexCount());
  for (const vec3& n : m->normals) ASSERT_NEAR(glm::length(n), 1.0f, 1e-4f);
  // Winding agrees with the normals: each real triangle faces the way its vertices' normals point.
  int disagreeing = 0;
  for (std::size_t t = 0; t < m->indices.size(); t += 3) {
    const auto a = m->indices[t], b = m->indices[t + 1], d = m->indices[t + 2];
    const vec3 g = glm::cross(m->positions[b] - m->positions[a], m->positions[d] - m->positions[a]);
    if (glm::length(g) < 1e-9f) continue;
    if (glm::dot(g, m->normals[a] + m->normals[b] + m->normals[d]) <= 0) ++disagreeing;
  }
  EXPECT_EQ(disagreeing, 0);
  if (c.closed) {
    EXPECT_NEAR(signedVolume(*m), c.volume, c.volume * c.tolerance) << "outward and closed";
  }
  EXPECT_NEAR(m->bounds().size().x, c.size.x, 1e-3f);
  EXPECT_NEAR(m->bounds().size().y, c.size.y, 1e-3f);
  EXPECT_NEAR(m->bounds().size().z, c.size.z, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, Factories,
    ::testing::Values(
        Case{"box", [] { return Mesh::box({1, 2, 3}); }, true, 6, {1, 2, 3}},
        Case{"sphere", [] { return Mesh::sphere(0.5f, 48, 32); }, true, 4.0f / 3 * kPi * 0.125f, {1, 1, 1}},
        Case{"cylinder", [] { return Mesh::cylinder(0.5f, 2, 64); }, true, kPi * 0.25f * 2, {1, 2, 1}},
        Case{"capsule", [] { return Mesh::capsule(0.5f, 2, 64); }, true, kPi * 0.25f * 1 + 4.0f / 3 * kPi * 0.125f, {1, 2, 1}},
        Case{"cone", [] { return Mesh::cone(0.5f, 1, 64); }, true, kPi * 0.25f / 3, {1, 1, 1}},
        // A bottle holds about 70 % of the cylinder around it (the neck is thin).
        Case{"bottle", [] { return Mesh::bottle(0.3f, 0.04f); }, true, kPi * 0.04f * 0.04f * 0.3f * 0.7f, {0.08f, 0.3f, 0.08f}, 0.15f},
        Case{"ring target", [] { return Mesh::ringTarget(0.5f, 0.05f); }, true, kPi * 0.25f * 0.05f, {1, 1, 0.05f}},
        Case{"plane", [] { return Mesh::plane(4, 2, 3); }, false, 0, {4, 0, 2}},
        Case{"quad", [] { return Mesh::quad(2, 1); }, false, 0, {2, 1, 0}}),
    [](const auto& info) {
      std::string n = info.param.name;
      std::replace(n.begin(), n.end(), ' ', '_');
      return n;
    });

TEST(Mesh, TargetRingsKeepTheirColours) {
  const std::vector<TargetRing> rings{{0.1f, Color::yellow()}, {0.3f, Color::red()}};
  const MeshRef m = Mesh::ringTarget(0.3f, 0.02f, rings);
  ASSERT_EQ(m->colors.size(), m->positions.size());
  for (std::size_t i = 0; i < m->positions.size(); ++i) {
    const vec3 p = m->positions[i];
    const float r = std::hypot(p.x, p.y);
    if (p.z != 0 || m->normals[i].z > -0.5f) continue;  // the front face only
    if (r < 0.099f) {
      EXPECT_EQ(m->colors[i], Color::yellow());
    } else if (r > 0.101f) {
      EXPECT_EQ(m->colors[i], Color::red());
    }
  }
}

TEST(Mesh, BuiltInCodeComputesNormalsAndDropsBadIndices) {
  testkit::Harness h;
  // One shard, drawn from both sides: 0, 1, 2, 2, 1, 0; then an index out of range and a stray one.
  const MeshRef m = Mesh::fromTriangles({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {0, 1, 2, 2, 1, 0, 0, 1, 7, 1}, {}, {}, {}, "Tri");
  EXPECT_EQ(m->triangleCount(), 2u);
  EXPECT_TRUE(testkit::Harness::logged("Mesh \"Tri\": dropped 4 indices"));
  ASSERT_EQ(m->normals.size(), 3u);
  // Both faces cancel out in the smooth normal; a one-sided triangle gets its face normal.
  const MeshRef one = Mesh::fromTriangles({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {0, 1, 2});
  EXPECT_NEAR(glm::length(one->normals[0] - vec3(0, 0, 1)), 0.0f, 1e-6f);
  EXPECT_EQ(one->bounds().size(), vec3(1, 1, 0));
}

}  // namespace
