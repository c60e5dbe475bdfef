// What a camera leaves out and what it draws merged, on the null back end: shapes just inside
// each side of the view are drawn and shapes just outside are not; opaque shapes that keep
// still are drawn as one merge per region and look, which any change to one of them takes apart.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/render/Frustum.h"
#include "engine/render/RenderSystem.h"
#include "tests/engine/render/CameraScene.h"

namespace {

using namespace engine;

struct Culling : rendertest::CameraScene {
  void load(const std::function<void()>& build) {
    CameraScene::load([&] {
      cam->farClip = 100;
      build();
    });
  }
  static GameObject* crate(const std::string& name, vec3 at, Color c = Color::white(), vec3 size = vec3(1)) {
    GameObject* go = GameObject::create(name);
    go->transform().setPosition(at);
    go->addComponent<MeshRenderer>(Mesh::box(size), Material::makeLit(c));
    return go;
  }
  static std::size_t triangles(const DrawList& list) {
    std::size_t n = 0;
    for (const DrawItem& i : list.opaque) n += i.mesh->triangleCount();
    return n;
  }
  // Collects once a frame for `frames` frames, as the window does; the last frame's list.
  // Still renderers join a merge at the collection after the one that finds them still.
  static constexpr int kJoin = static_cast<int>(StaticBatches::kStillFrames) + 1;
  DrawList collectFor(int frames) {
    DrawList list;
    for (int i = 0; i < frames; ++i) {
      list = rs().collect(*cam, true);
      h.step();
    }
    return rs().collect(*cam, true);
  }
};

// A 0.2-unit box 20 units ahead whose corner nearest the inside lies 0.01 inside or outside
// each side of the view: the camera at the origin looks along +Z with a 60-degree field of view.
TEST_F(Culling, ShapesJustInsideEachSideOfTheViewAreDrawnAndJustOutsideAreNot) {
  load([] {});
  const float d = 20, half = 0.1f, tanV = std::tan(glm::radians(30.0f)), tanH = tanV * cam->aspect();
  // The sides slope outwards: the box's far corner reaches them first.
  const float x = (d + half) * tanH + half, y = (d + half) * tanV + half;
  struct Case {
    const char* side;
    vec3 inside, outside;
  };
  const Case cases[] = {
      {"left", {-x + 0.01f, 0, d}, {-x - 0.01f, 0, d}},
      {"right", {x - 0.01f, 0, d}, {x + 0.01f, 0, d}},
      {"top", {0, y - 0.01f, d}, {0, y + 0.01f, d}},
      {"bottom", {0, -y + 0.01f, d}, {0, -y - 0.01f, d}},
      {"near", {0, 0, cam->nearClip - half + 0.01f}, {0, 0, cam->nearClip - half - 0.01f}},
      {"far", {0, 0, cam->farClip + half - 0.01f}, {0, 0, cam->farClip + half + 0.01f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.side);
    GameObject* in = crate("In", c.inside, Color::white(), vec3(2 * half));
    GameObject* out = crate("Out", c.outside, Color::white(), vec3(2 * half));
    const DrawList list = rs().collect(*cam);
    ASSERT_EQ(list.opaque.size(), 1u);
    EXPECT_EQ(list.opaque[0].renderer->name(), "In");
    destroyNow(in);
    destroyNow(out);
  }
}

TEST_F(Culling, StillShapesDrawAsOneMergeThatAnyChangeTakesApart) {
  load([] {
    for (int i = 0; i < 6; ++i) crate("Crate" + std::to_string(i), {1 + i * 1.5f, 0, 8}, {0.2f * i, 0.5f, 1 - 0.1f * i, 1});
  });
  // Drawn one by one until they have kept still for a few frames, then as one mesh with
  // their colours in its vertices.
  DrawList list = rs().collect(*cam, true);
  EXPECT_EQ(list.opaque.size(), 6u);
  list = collectFor(kJoin);
  ASSERT_EQ(list.opaque.size(), 1u);
  EXPECT_EQ(triangles(list), 6u * 12);
  EXPECT_EQ(rs().staticBatches().members(), 6u);
  const Mesh& merged = *list.opaque[0].mesh;
  ASSERT_EQ(merged.colors.size(), merged.vertexCount());
  EXPECT_NEAR(merged.colors.front().r, 0, 1e-6f);
  EXPECT_NEAR(merged.colors.back().r, 1, 1e-6f);
  EXPECT_FLOAT_EQ(merged.bounds().min().x, 0.5f);

  // One moves: it draws alone where it now is, the others merge again once still.
  GameObject* moved = GameObject::find("Crate2");
  moved->transform().setPosition({4, 3, 8});
  list = rs().collect(*cam, true);
  EXPECT_EQ(list.opaque.size(), 6u);
  EXPECT_EQ(rs().staticBatches().merges(), 0u);
  list = collectFor(kJoin);
  EXPECT_EQ(list.opaque.size(), 2u) << "the five merged again; the one that moved waits longer";
  EXPECT_EQ(triangles(list), 6u * 12);
  list = collectFor(2 * kJoin);
  EXPECT_EQ(list.opaque.size(), 1u);

  // Hidden: not drawn at all. A colour changed: drawn in its new colour.
  GameObject::find("Crate0")->getComponent<MeshRenderer>()->setEnabled(false);
  list = rs().collect(*cam, true);
  EXPECT_EQ(triangles(list), 5u * 12);
  list = collectFor(kJoin);
  ASSERT_EQ(list.opaque.size(), 1u);
  GameObject::find("Crate5")->getComponent<MeshRenderer>()->material->color = Color{0, 0, 0, 1};
  list = rs().collect(*cam, true);
  EXPECT_EQ(list.opaque.size(), 5u);
  const auto alone = std::find_if(list.opaque.begin(), list.opaque.end(), [](const DrawItem& i) { return i.renderer->name() == "Crate5"; });
  ASSERT_NE(alone, list.opaque.end());
  EXPECT_EQ(alone->material->color.r, 0);

  // Destroyed: gone from the merge it was in.
  list = collectFor(kJoin);
  ASSERT_EQ(list.opaque.size(), 1u);
  destroyNow(GameObject::find("Crate4"));
  EXPECT_EQ(triangles(rs().collect(*cam, true)), 4u * 12);
}

TEST_F(Culling, MergesAreCulledWholeAndKeepTheirLayerAndRegion) {
  load([] {
    crate("Ahead", {0, 0, 10});
    crate("AheadToo", {1, 0, 10});
    crate("Behind", {0, 0, -10});
    crate("BehindToo", {1, 0, -10});
    crate("Far", {0, 0, 10 + 3 * StaticBatches::kRegion});
    crate("Weapon", {-1, 0, 10})->setLayer(5);
  });
  DrawList list = collectFor(kJoin);
  // Behind the camera: not drawn; ahead, near and far: a merge each (different regions);
  // the weapon's layer apart, and not drawn by a camera that leaves that layer out.
  EXPECT_EQ(list.opaque.size(), 3u);
  EXPECT_EQ(triangles(list), 4u * 12);
  cam->setLayerDrawn(5, false);
  list = rs().collect(*cam, true);
  EXPECT_EQ(list.opaque.size(), 2u);
  EXPECT_EQ(triangles(list), 3u * 12);
  // Without merging, every one of them on its own.
  EXPECT_EQ(rs().collect(*cam).opaque.size(), 3u);
}

}  // namespace
