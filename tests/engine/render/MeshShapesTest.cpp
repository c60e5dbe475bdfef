// The mesh library: prisms, swept tubes, height fields and merged parts are watertight where
// they should be, face outwards, enclose the right volume and have no degenerate triangles.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <set>
#include <numbers>
#include <tuple>

#include "engine/render/Mesh.h"
#include "engine/render/Noise.h"
#include "tests/testkit/Harness.h"

namespace {

using namespace engine;
constexpr float kPi = std::numbers::pi_v<float>;

// Sums the signed tetrahedra between the origin and each triangle. On a closed surface the parts
// outside the solid cancel, so the place of the origin does not matter, and inward winding gives a
// negative result. For a unit box about the origin each of the 12 triangles adds 1/12, which makes
// 1.
float signedVolume(const Mesh& m) {
  double v = 0;
  for (std::size_t t = 0; t < m.indices.size(); t += 3) {
    const vec3 a = m.positions[m.indices[t]], b = m.positions[m.indices[t + 1]], c = m.positions[m.indices[t + 2]];
    v += glm::dot(a, glm::cross(b, c)) / 6.0;
  }
  return static_cast<float>(v);
}

// Welds vertices by position and counts, per undirected edge, its uses in each direction:
// a closed, consistently wound surface uses every edge once each way.
int openOrMiswoundEdges(const Mesh& m) {
  using Key = std::tuple<long, long, long>;
  std::map<Key, int> ids;
  const auto id = [&](vec3 p) {
    // Positions are rounded to a grid of 0.0001, so 0.5 becomes 5000. Vertices that were doubled
    // to carry different normals or colours get one id, without which each such seam would count
    // as open.
    const Key k{std::lround(p.x * 1e4f), std::lround(p.y * 1e4f), std::lround(p.z * 1e4f)};
    // emplace leaves an existing entry alone and returns it, so a known position keeps its first
    // id and a new one gets the next number.
    return ids.emplace(k, static_cast<int>(ids.size())).first->second;
  };
  std::map<std::pair<int, int>, int> directed;
  for (std::size_t t = 0; t < m.indices.size(); t += 3) {
    const int a = id(m.positions[m.indices[t]]), b = id(m.positions[m.indices[t + 1]]), c = id(m.positions[m.indices[t + 2]]);
    ++directed[{a, b}], ++directed[{b, c}], ++directed[{c, a}];
  }
  int bad = 0;
  for (const auto& [edge, count] : directed) {
    const auto back = directed.find({edge.second, edge.first});
    // A triangle missing from a closed surface leaves three edges without their reverse. A flipped
    // one makes three edges run twice the same way, again with no reverse, so both mistakes count
    // as 3.
    if (count != 1 || back == directed.end() || back->second != 1) ++bad;
  }
  return bad;
}

// The cross product's length is twice the area, so triangles below 5e-10 square units count, among
// them those with two corners in the same place.
int degenerateTriangles(const Mesh& m) {
  int n = 0;
  for (std::size_t t = 0; t < m.indices.size(); t += 3) {
    const vec3 a = m.positions[m.indices[t]], b = m.positions[m.indices[t + 1]], c = m.positions[m.indices[t + 2]];
    if (glm::length(glm::cross(b - a, c - a)) < 1e-9f) ++n;
  }
  return n;
}

// Compares the direction given by the winding with the sum of the corner normals. Zero counts as a
// fault too, so a triangle without area or with normals lying in its plane is caught. The mesh
// needs a normal for each vertex.
int facesAgainstNormals(const Mesh& m) {
  int n = 0;
  for (std::size_t t = 0; t < m.indices.size(); t += 3) {
    const auto a = m.indices[t], b = m.indices[t + 1], c = m.indices[t + 2];
    const vec3 g = glm::cross(m.positions[b] - m.positions[a], m.positions[c] - m.positions[a]);
    if (glm::dot(g, m.normals[a] + m.normals[b] + m.normals[c]) <= 0) ++n;
  }
  return n;
}

// Runs counter-clockwise from (r, 0) and does not repeat the first point, so whoever takes the
// outline has to close it. With r = 1 and n = 4 the points are (1, 0), (0, 1), (-1, 0) and (0,
// -1).
std::vector<vec2> circle(float r, int n) {
  std::vector<vec2> c;
  for (int i = 0; i < n; ++i) c.push_back(r * vec2(std::cos(2 * kPi * i / n), std::sin(2 * kPi * i / n)));
  return c;
}

// An L, clockwise: a concave outline the caps must triangulate without covering the notch.
const std::vector<vec2> kEll{{0, 0}, {0, 2}, {1, 2}, {1, 1}, {2, 1}, {2, 0}};

// The tolerance is a fraction of the volume: 0.02 on the L's 1.5 allows 0.03 either way. The mesh
// comes from a function, so it is built inside the running test and not while the cases are
// registered.
struct Case {
  const char* name;
  std::function<MeshRef()> make;
  float volume;
  float tolerance = 0.02f;
};

class Solids : public ::testing::TestWithParam<Case> {};

TEST_P(Solids, AreClosedOutwardAndWithoutDegenerateTriangles) {
  const Case& c = GetParam();
  const MeshRef m = c.make();
  // An empty mesh would pass the edge, triangle and normal checks below, since they only count
  // faults.
  ASSERT_GT(m->triangleCount(), 0u);
  EXPECT_EQ(openOrMiswoundEdges(*m), 0);
  EXPECT_EQ(degenerateTriangles(*m), 0);
  EXPECT_EQ(facesAgainstNormals(*m), 0);
  for (const vec3& n : m->normals) ASSERT_NEAR(glm::length(n), 1.0f, 1e-4f);
  // The volume means something only for a closed surface, which the edge count above establishes.
  EXPECT_NEAR(signedVolume(*m), c.volume, c.volume * c.tolerance);
}

// The L has an area of 4 - 1 = 3. It runs clockwise and the disc counter-clockwise, so extrude has
// to face both outwards. The disc's 64 sides enclose about 0.2% less than the true circle, within
// its 1%.
INSTANTIATE_TEST_SUITE_P(
    Shapes, Solids,
    ::testing::Values(
        Case{"extruded_L", [] { return Mesh::extrude(kEll, 0.5f); }, 3 * 0.5f},
        Case{"extruded_disc", [] { return Mesh::extrude(circle(1, 64), 2); }, kPi * 2, 0.01f},
        Case{"bent_tube", [] {
               // The path is about 3.06 long (1 + 0.94 + 1.12) where the expected volume takes
               // 2.8, and 16 sides cover about 97% of the circle. Together that is some 6.5% over,
               // which the wider tolerance of 10% takes in.
               const vec3 path[] = {{0, 0, 0}, {0, 1, 0}, {0.5f, 1.8f, 0}, {1.5f, 2.2f, 0.3f}};
               return Mesh::sweep(circle(0.1f, 16), path);
             }, kPi * 0.01f * 2.8f, 0.1f},
        Case{"square_beam", [] {
               const std::vector<vec2> sq{{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
               const vec3 path[] = {{0, 0, 0}, {0, 0, 3}};
               return Mesh::sweep(sq, path);
             }, 3},
        // A trunk narrowing to a point: the tip closes itself, only the foot has a cap.
        Case{"tapered_to_a_point", [] {
               // The expected volume is a frustum from radius 0.5 to 0.25 plus a cone from 0.25 to
               // 0, each of height 1: pi * 0.4375 / 3 + pi * 0.0625 / 3, about 0.52.
               const vec3 path[] = {{0, 0, 0}, {0, 1, 0}, {0, 2, 0}};
               const float scales[] = {1, 0.5f, 0};
               return Mesh::sweep(circle(0.5f, 48), path, scales);
             }, kPi * 0.25f * (1 + 0.25f + 0.5f) / 3 + kPi * 0.25f * 0.25f / 3, 0.03f},
        Case{"merged_and_mirrored", [] {
               // Scaling x by -1 reverses the winding, so merge has to turn that part's triangles
               // round. Left as they were, the L would count as -3 and the sum would be -2 and not
               // 4. The parts lie apart, so their volumes simply add.
               const std::vector<Mesh::Part> parts{
                   {Mesh::box(vec3(1)), glm::mat4(1.0f), Color::red()},
                   {Mesh::extrude(kEll, 1), glm::scale(glm::translate(glm::mat4(1.0f), vec3(5, 0, 0)), vec3(-1, 1, 1)), Color::white()}};
               return Mesh::merge(parts);
             }, 1 + 3}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MeshLibrary, MergeKeepsPartColoursAndPlacesParts) {
  const MeshRef cube = Mesh::box(vec3(2));
  const std::vector<Mesh::Part> parts{{cube, glm::translate(glm::mat4(1.0f), vec3(10, 0, 0)), Color::red()},
                                      {cube, glm::mat4(1.0f), Color::white()}};
  const MeshRef m = Mesh::merge(parts, "pair");
  ASSERT_EQ(m->vertexCount(), 2 * cube->vertexCount());
  ASSERT_EQ(m->colors.size(), m->vertexCount());
  // Front and back stand for the first and second part, so this also holds merge to keeping the
  // vertices in the order of the parts.
  EXPECT_EQ(m->colors.front(), Color::red());
  EXPECT_EQ(m->colors.back(), Color::white());
  // A box of side 2 reaches 1 either way from its centre: the one at 0 starts at -1 and the one
  // moved to 10 ends at 11.
  EXPECT_NEAR(m->bounds().min().x, -1, 1e-5f);
  EXPECT_NEAR(m->bounds().max().x, 11, 1e-5f);
  // Parts without tints or colours stay uncoloured, so the material colour alone shows.
  const std::vector<Mesh::Part> plain{{cube, glm::mat4(1.0f), Color::white()}};
  EXPECT_TRUE(Mesh::merge(plain)->colors.empty());
}

TEST(MeshLibrary, NoiseGridIsAFacingUpHeightFieldTheSameForASeed) {
  // Only the last argument, the seed, differs for c. The 3 is the greatest height, and 40 and 20
  // are the extents along x and z, as the checks below hold it to.
  const MeshRef a = Mesh::noiseGrid(40, 20, 32, 3, 8, 7), b = Mesh::noiseGrid(40, 20, 32, 3, 8, 7),
                c = Mesh::noiseGrid(40, 20, 32, 3, 8, 8);
  EXPECT_EQ(a->positions, b->positions);
  EXPECT_NE(a->positions, c->positions);
  EXPECT_EQ(degenerateTriangles(*a), 0);
  EXPECT_EQ(facesAgainstNormals(*a), 0);
  float lo = 1e9f, hi = -1e9f;
  for (const vec3& p : a->positions) lo = std::min(lo, p.y), hi = std::max(hi, p.y);
  EXPECT_GE(lo, 0.0f);
  EXPECT_LE(hi, 3.0f);
  EXPECT_GT(hi - lo, 0.5f) << "the noise raises the ground visibly";
  // A y of 0.3 on a unit normal is a tilt of about 73 degrees, so no slope may come near vertical.
  for (const vec3& n : a->normals) EXPECT_GT(n.y, 0.3f);
  EXPECT_NEAR(a->bounds().size().x, 40, 1e-4f);
  EXPECT_NEAR(a->bounds().size().z, 20, 1e-4f);
}

TEST(MeshLibrary, GridColoursEachVertexFromItsPlace) {
  // The heights are only 0 or 1, so the threshold of 0.5 tells them apart, and it works only if
  // the colour function is handed the raised position and not the flat one.
  const MeshRef m = Mesh::grid(
      10, 10, 4, [](float x, float) { return x > 0 ? 1.0f : 0.0f; },
      [](vec3 p, vec3) { return p.y > 0.5f ? Color::white() : Color::black(); });
  ASSERT_EQ(m->colors.size(), m->vertexCount());
  for (std::size_t i = 0; i < m->vertexCount(); ++i) EXPECT_EQ(m->colors[i], m->positions[i].y > 0.5f ? Color::white() : Color::black());
}

// Two outcomes are told apart: a path or outline with too few points gives a mesh without
// triangles, still an object that can be dereferenced, while a list of scales of the wrong length
// is dropped and the shape is built without it.
TEST(MeshLibrary, BadInputGivesAnEmptyMeshAndALogLine) {
  testkit::Harness h;
  const vec3 onePoint[] = {vec3(0)};
  EXPECT_EQ(Mesh::sweep(circle(1, 8), onePoint, {}, "Rope")->triangleCount(), 0u);
  EXPECT_TRUE(testkit::Harness::logged("Mesh \"Rope\": a sweep needs"));
  const std::vector<vec2> line{{0, 0}, {1, 0}};
  EXPECT_EQ(Mesh::extrude(line, 1, "Flat")->triangleCount(), 0u);
  const vec3 path[] = {vec3(0), vec3(0, 1, 0)};
  const float scales[] = {1, 1, 1};
  EXPECT_GT(Mesh::sweep(circle(1, 8), path, scales, "Odd")->triangleCount(), 0u);
  EXPECT_TRUE(testkit::Harness::logged("Mesh \"Odd\": 3 scales for 2 path points, ignored"));
}

// Unlike signedVolume this takes lengths, so neither winding nor the place of the origin affects
// the sum.
float surfaceArea(const Mesh& m) {
  double a = 0;
  for (std::size_t t = 0; t < m.indices.size(); t += 3) {
    const vec3 p = m.positions[m.indices[t]], q = m.positions[m.indices[t + 1]], r = m.positions[m.indices[t + 2]];
    a += glm::length(glm::cross(q - p, r - p)) / 2;
  }
  return static_cast<float>(a);
}

// The stand-ins drawn for small shapes: each a closed, outward solid with fewer triangles
// than the one before, its error growing, its volume within its error times the surface of
// the full shape, and no vertex of either farther from the other's surface than its error
// (a stand-in that strays more than it says shows on screen beyond the tolerance asked).
TEST(LevelOfDetail, StandInsAreCoarserClosedSolidsWithinTheirError) {
  const std::vector<vec2> vase{{0.3f, 0}, {0.5f, 0.2f}, {0.52f, 0.25f}, {0.4f, 0.8f}, {0.2f, 1.0f}, {0.25f, 1.2f}};
  const MeshRef pine = Mesh::merge(std::vector<Mesh::Part>{
      {Mesh::cylinder(0.1f, 1, 10), glm::translate(glm::mat4(1.0f), vec3(0, 0.5f, 0))},
      {Mesh::cone(0.8f, 1.5f, 14), glm::scale(glm::translate(glm::mat4(1.0f), vec3(0, 1, 0)), vec3(1.5f))},
      {Mesh::box(vec3(0.3f)), glm::mat4(1.0f)}});
  std::vector<vec2> ribs;
  for (int i = 0; i < 16; ++i) ribs.push_back(vec2(std::cos(i * kPi / 8), std::sin(i * kPi / 8)) * (i % 2 ? 0.1f : 0.09f));
  const vec3 bough[] = {{0, 0, 0}, {0, 0.5f, 0}, {0.2f, 0.8f, 0.1f}};
  const float boughScale[] = {1, 0.8f, 0.5f};
  const std::vector<std::pair<const char*, MeshRef>> shapes{
      {"sphere", Mesh::sphere(0.5f, 24, 16)}, {"small sphere", Mesh::sphere(0.5f, 10, 6)},
      {"cylinder", Mesh::cylinder(0.5f, 1, 10)}, {"bottle", Mesh::bottle(0.3f, 0.04f, 20)},
      {"capsule", Mesh::capsule(0.3f, 1.5f, 16)}, {"vase", Mesh::lathe(vase, 24)}, {"pine", pine},
      {"ribbed tube", Mesh::sweep(ribs, bough, boughScale)}, {"archery face", Mesh::ringTarget(0.6f, 0.05f, {}, 64)}};
  for (const auto& [name, full] : shapes) {
    SCOPED_TRACE(name);
    ASSERT_FALSE(full->lods().empty());
    const float area = surfaceArea(*full), volume = signedVolume(*full);
    std::size_t triangles = full->triangleCount();
    float error = 0;
    for (const Mesh::Lod& lod : full->lods()) {
      const Mesh& m = *lod.mesh;
      EXPECT_LT(m.triangleCount(), triangles);
      EXPECT_GT(lod.error, error);
      EXPECT_EQ(openOrMiswoundEdges(m), 0);
      EXPECT_EQ(degenerateTriangles(m), 0);
      EXPECT_EQ(facesAgainstNormals(m), 0);
      // Moving a surface by at most the error changes the volume by about area times error. For a
      // sphere of radius 0.5, with an area near 3.14, an error of 0.01 would allow about 0.03.
      EXPECT_NEAR(signedVolume(m), volume, area * lod.error);
      EXPECT_LE(strayOf(*full, m), lod.error * 1.001f);
      EXPECT_LE(strayOf(m, *full), lod.error * 1.001f);
      triangles = m.triangleCount(), error = lod.error;
    }
  }
}

// A height field in pieces: together the full pieces are the whole grid; every stand-in faces
// up, has no sliver, covers its piece's square and keeps every vertex of the piece's border,
// so that any mix of details meets its neighbours without a crack. Far from the hills the
// flat pieces are coarse at no error but their colour's; the hilly ones count their heights.
TEST(LevelOfDetail, GroundPiecesMeetWithoutCracksAtAnyDetail) {
  // Flat up to x = 10, then waves that grow with x: at x = 20 they reach 5 up and down. The ground
  // starts rising at 0, so there is no step at the join.
  const auto height = [](float x, float z) { return x > 10 ? 0.5f * (x - 10) * std::sin(z * 0.3f) : 0.0f; };
  const auto colour = [](vec3 p, vec3) { return Color{0.4f, 0.5f + 0.02f * std::sin(p.x), 0.3f, 1}; };
  const auto pieces = Mesh::gridPieces(40, 40, 16, 2, height, colour, "ground");
  ASSERT_EQ(pieces.size(), 4u);
  std::size_t triangles = 0;
  for (const MeshRef& full : pieces) {
    triangles += full->triangleCount();
    ASSERT_FALSE(full->lods().empty());
    const Bounds square = full->bounds();
    const auto borderOf = [&](const Mesh& m) {
      // Places are kept in thousandths of a unit and in a set, so two meshes compare equal
      // whatever the order of their vertices and however often one is repeated.
      std::set<std::pair<long, long>> on;
      for (const vec3& p : m.positions)
        if (std::abs(p.x - square.min().x) < 1e-4f || std::abs(p.x - square.max().x) < 1e-4f ||
            std::abs(p.z - square.min().z) < 1e-4f || std::abs(p.z - square.max().z) < 1e-4f)
          on.insert({std::lround(p.x * 1e3f), std::lround(p.z * 1e3f)});
      return on;
    };
    float area = 0;
    for (std::size_t t = 0; t < full->indices.size(); t += 3) {
      const vec3 a = full->positions[full->indices[t]], b = full->positions[full->indices[t + 1]], c = full->positions[full->indices[t + 2]];
      // Half the y of the cross product is the triangle's area seen from above, so hills add
      // nothing: a 20 by 20 square gives 400 whatever its heights.
      area += glm::cross(b - a, c - a).y / 2;
    }
    for (const Mesh::Lod& lod : full->lods()) {
      const Mesh& m = *lod.mesh;
      EXPECT_LT(m.triangleCount(), full->triangleCount());
      EXPECT_EQ(degenerateTriangles(m), 0);
      EXPECT_EQ(borderOf(m), borderOf(*full));
      float covered = 0;
      for (std::size_t t = 0; t < m.indices.size(); t += 3) {
        const vec3 a = m.positions[m.indices[t]], b = m.positions[m.indices[t + 1]], c = m.positions[m.indices[t + 2]];
        const float up = glm::cross(b - a, c - a).y / 2;
        EXPECT_GT(up, 0) << "every triangle faces up";
        covered += up;
      }
      // With each triangle facing up, none can cancel another: a hole makes the sum too small and
      // an overlap makes it too large.
      EXPECT_NEAR(covered, area, 1e-3f * area);
      EXPECT_GT(lod.error, 0);
      // The hills begin at x = 10, so only pieces that start at x = 0 or beyond hold any, and
      // those get the loose bound.
      EXPECT_LT(lod.error, square.min().x >= 0 ? 100.0f : 1.0f) << "flat pieces stray by their colour alone";
    }
  }
  EXPECT_EQ(triangles, Mesh::grid(40, 40, 16, height)->triangleCount());
}

TEST(LevelOfDetail, DetailForPicksTheCoarsestWithinTheToleranceAndEditsDropTheStandIns) {
  const MeshRef ball = Mesh::sphere(1, 32, 16);
  const auto& lods = ball->lods();
  ASSERT_GE(lods.size(), 2u);
  EXPECT_EQ(&ball->detailFor(0), ball.get());
  EXPECT_EQ(&ball->detailFor(lods[0].error), lods[0].mesh.get());
  EXPECT_EQ(&ball->detailFor((lods[0].error + lods[1].error) / 2), lods[0].mesh.get());
  EXPECT_EQ(&ball->detailFor(1e9f), lods.back().mesh.get());
  // Shapes of few triangles have none, nor do boxes, planes and height fields.
  EXPECT_TRUE(Mesh::cylinder(0.5f, 1, 5)->lods().empty());
  EXPECT_FALSE(Mesh::box()->hasLods());
  EXPECT_FALSE(Mesh::noiseGrid(10, 10, 8, 1, 4, 1)->hasLods());
  EXPECT_FALSE(Mesh::merge(std::vector<Mesh::Part>{{Mesh::box()}})->hasLods());
  // A mesh edited in place no longer matches its stand-ins: they go.
  ball->positions[0].y += 0.5f;
  ball->markChanged();
  EXPECT_FALSE(ball->hasLods());
  EXPECT_EQ(&ball->detailFor(1e9f), ball.get());
}

TEST(Noise, StaysInRangeAndTilesWhereAsked) {
  float lo = 1, hi = 0;
  for (int i = 0; i < 2000; ++i) {
    // x runs from 0 to about 740 and y from -40 to about 180, so the range is checked for negative
    // coordinates as well.
    const vec2 p(i * 0.37f, i * 0.11f - 40);
    const float v = fractalNoise(p, 5, 3);
    lo = std::min(lo, v), hi = std::max(hi, v);
  }
  EXPECT_GE(lo, 0.0f);
  EXPECT_LE(hi, 1.0f);
  EXPECT_GT(hi - lo, 0.3f);
  // The period is 8. x moves by one period and y by two, so the value has to repeat along both
  // axes and over more than one tile.
  for (float x : {0.3f, 2.7f, 5.5f}) EXPECT_NEAR(tilingNoise({x, 1.2f}, 8, 1), tilingNoise({x + 8, 1.2f + 16}, 8, 1), 1e-5f);
}

}  // namespace
