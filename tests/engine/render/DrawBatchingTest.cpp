// What a camera hands its back end, on the null back end: small far shapes as their coarser
// stand-ins (unless the view zooms in on them), and the batches of instanced draws, where
// glass leaves its back-to-front order only where no overlap on screen can show it.

#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/render/DrawBatcher.h"
#include "engine/render/RenderSystem.h"
#include "tests/engine/render/CameraScene.h"

namespace {

using namespace engine;

struct Drawing : rendertest::CameraScene {
  static GameObject* shape(const std::string& name, const MeshRef& mesh, vec3 at, MaterialRef m) {
    GameObject* go = GameObject::create(name);
    go->transform().setPosition(at);
    go->addComponent<MeshRenderer>(mesh, std::move(m));
    return go;
  }
  const DrawItem& item(const DrawList& list, const std::string& name) {
    for (const auto* part : {&list.opaque, &list.transparent})
      for (const DrawItem& i : *part)
        if (i.renderer->name() == name) return i;
    throw std::runtime_error("not drawn: " + name);
  }
  glm::mat4 viewProj() const { return cam->projectionMatrix() * cam->viewMatrix(); }
};

TEST_F(Drawing, FarShapesDrawAsStandInsUnlessTheViewZoomsIn) {
  const MeshRef ball = Mesh::sphere(0.5f, 24, 16);
  load([&] {
    const MaterialRef lit = Material::makeLit(Color::white());
    shape("Near", ball, {0, 0, 3}, lit);
    shape("Far", ball, {0, 0, 300}, lit);
    shape("FarBig", ball, {0, 0, 300}, lit)->transform().setLocalScale(vec3(100));
  });
  DrawList list = rs().collect(*cam);
  EXPECT_EQ(item(list, "Near").mesh, ball.get());
  EXPECT_EQ(item(list, "Far").mesh, ball->lods().back().mesh.get());
  EXPECT_EQ(item(list, "FarBig").mesh, ball.get());  // as big on screen as the near one
  // Through a 5-degree scope the far ball fills as much of the view as a near one: in full.
  cam->fieldOfView = 5;
  list = rs().collect(*cam);
  EXPECT_NE(item(list, "Far").mesh, ball->lods().back().mesh.get());
  cam->fieldOfView = 60;
  rs().lodPixels = 0;
  EXPECT_EQ(item(rs().collect(*cam), "Far").mesh, ball.get());
}

// The world pose a renderer keeps between frames follows every change that moves it: its
// parent moving, a mesh swapped, a mesh edited in place.
TEST_F(Drawing, KeptWorldBoundsFollowParentsAndMeshes) {
  GameObject *parent = nullptr, *child = nullptr;
  load([&] {
    parent = GameObject::create("Parent");
    child = shape("Child", Mesh::box(), {1, 0, 0}, Material::makeLit(Color::white()));
    child->transform().setParent(&parent->transform(), false);
  });
  auto* r = child->getComponent<MeshRenderer>();
  EXPECT_NEAR(r->worldBounds().center.x, 1, 1e-5f);
  parent->transform().setPosition({0, 5, 0});
  EXPECT_NEAR(r->worldBounds().center.y, 5, 1e-5f);
  parent->transform().setLocalScale(vec3(3));
  EXPECT_NEAR(r->worldBounds().extents.x, 1.5f, 1e-5f);
  EXPECT_NEAR(r->worldMatrix()[3].x, 3, 1e-5f);
  r->mesh = Mesh::box(vec3(2));
  EXPECT_NEAR(r->worldBounds().extents.x, 3, 1e-5f);
  for (vec3& p : r->mesh->positions) p.x += 1;
  r->mesh->markChanged();
  EXPECT_NEAR(r->worldBounds().center.x, 6, 1e-5f);
}

TEST_F(Drawing, OpaqueShapesGatherByKeyInTheOrderOfTheirNearestMember) {
  const MeshRef box = Mesh::box();
  load([&] {
    const MaterialRef red = Material::makeLit(Color::red()), green = Material::makeLit(Color::green());
    const MaterialRef bright = Material::makeLit(Color::red());
    bright->emission = Color{0.5f, 0, 0, 1};
    for (int z = 2; z <= 7; ++z) shape("Box" + std::to_string(z), box, {0, 0, static_cast<float>(z) * 2}, z % 2 ? red : green);
    shape("Glowing", box, {0, 0, 5}, bright);
  });
  const DrawList list = rs().collect(*cam);
  DrawBatcher batcher;
  batcher.groupOpaque(list.opaque);
  std::vector<std::vector<std::string>> got;
  for (const auto& b : batcher.batches()) {
    got.emplace_back();
    for (std::size_t i = b.first; i < b.first + b.count; ++i) got.back().push_back(batcher.order()[i]->renderer->name());
  }
  // Colours differ per instance; emission is part of the look, so the glowing box draws apart.
  EXPECT_EQ(got, (std::vector<std::vector<std::string>>{{"Box2", "Box3", "Box4", "Box5", "Box6", "Box7"}, {"Glowing"}}));
}

TEST_F(Drawing, GlassSharesDrawsOnlyWhereNothingBetweenOverlapsOnScreen) {
  const MeshRef bottle = Mesh::bottle(0.3f, 0.04f, 12), ball = Mesh::sphere(0.1f, 12, 8);
  load([&] {
    const MaterialRef green = Material::makeGlass({0, 1, 0, 0.5f}), clear = Material::makeGlass({1, 1, 1, 0.3f});
    // A row of bottles and balls side by side, far from each other on screen.
    for (int i = 0; i < 6; ++i)
      shape("Side" + std::to_string(i), i % 2 ? ball : bottle, {static_cast<float>(i - 3) * 0.8f, 0, 6 + i * 0.01f}, i % 2 ? clear : green);
    // A bottle, a ball in front of it and a bottle in front of both, all on one line of sight.
    shape("Back", bottle, {0, 1, 12}, green);
    shape("Middle", ball, {0, 1.05f, 10}, clear);
    shape("Front", bottle, {0, 1, 8}, green);
  });
  rs().lodPixels = 0;  // every item as its own mesh: the batches here are by position alone
  const DrawList list = rs().collect(*cam);
  DrawBatcher batcher;
  batcher.groupTransparent(list.transparent, viewProj());
  std::vector<std::string> drawn;
  for (const DrawItem* i : batcher.order()) drawn.push_back(i->renderer->name());
  const auto at = [&](const std::string& n) { return std::find(drawn.begin(), drawn.end(), n) - drawn.begin(); };
  // On one line of sight the order stays back to front.
  EXPECT_LT(at("Back"), at("Middle"));
  EXPECT_LT(at("Middle"), at("Front"));
  // The line takes three draws; the row's bottles and balls, overlapping nothing, join the
  // line's last draw of their kind: three draws for the nine.
  EXPECT_EQ(batcher.batches().size(), 3u);
  for (const auto& b : batcher.batches()) {
    for (std::size_t i = b.first; i < b.first + b.count; ++i) EXPECT_EQ(batcher.order()[i]->mesh, b.head->mesh);
  }
  // The glass picked for a second pass (its inside faces) leads its batch: that pass is one
  // draw of the batch's first instances.
  const auto picked = [](const DrawItem& i) { return i.renderer->name() == "Side1" || i.renderer->name() == "Side4" || i.renderer->name() == "Front"; };
  batcher.leadWith(picked);
  std::size_t leading = 0;
  for (const auto& b : batcher.batches()) {
    EXPECT_EQ(b.head, batcher.order()[b.first]);
    for (std::size_t i = b.first; i < b.first + b.count; ++i) EXPECT_EQ(picked(*batcher.order()[i]), i < b.first + b.lead);
    leading += b.lead;
  }
  EXPECT_EQ(leading, 3u);
}

}  // namespace
