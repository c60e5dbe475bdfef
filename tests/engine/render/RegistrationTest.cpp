// The render system drops the renderers of destroyed objects even when nothing draws them
// (headless, not recording): scenes built again and again do not pile them up.

#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/render/RenderSystem.h"
#include "tests/testkit/Harness.h"

namespace {

using namespace engine;

TEST(RenderRegistration, SceneLoadsOverAndOverKeepTheRendererListBounded) {
  constexpr std::size_t kCrates = 40;
  testkit::Harness h;
  h.addScene("Yard", [](Scene&) {
    GameObject::create("Eye")->addComponent<Camera>();
    for (std::size_t i = 0; i < kCrates; ++i) {
      GameObject* crate = GameObject::create("Crate" + std::to_string(i));
      crate->transform().setPosition({0, 0, 5 + static_cast<float>(i)});
      crate->addComponent<MeshRenderer>(Mesh::box(), Material::makeLit(Color::white()));
    }
  });
  RenderSystem& rs = h.engine().system<RenderSystem>();
  ASSERT_FALSE(rs.recording());
  for (int load = 0; load < 200; ++load) {
    h.load("Yard");
    h.step();
  }
  EXPECT_LE(rs.heldRenderers(), 4 * kCrates) << "the renderers of 200 scene loads are still held";

  // The live ones stay registered and are drawn once someone records.
  rs.setRecording(true);
  h.step();
  ASSERT_EQ(rs.lastFrame().size(), 1u);
  EXPECT_EQ(rs.lastFrame().front().opaque.size(), kCrates);
}

}  // namespace
