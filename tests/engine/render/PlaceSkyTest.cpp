// A place's own sky shows while the place is there and goes with it; the scene's sky
// material stays what the level set.

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Sky.h"
#include "tests/testkit/Harness.h"

namespace {

using namespace engine;

TEST(PlaceSky, ShowsWhileThePlaceIsActiveAndLeavesWithIt) {
  testkit::Harness h;
  const SkyMaterialRef dusk = SkyMaterial::preset("dusk"), day = SkyMaterial::preset("clear_day");
  h.engine().scenes().registerScene("Harbour", [&](Scene&) {
    Sky::setMaterial(day);
    GameObject::create("Place")->addComponent<PlaceSky>()->sky = dusk;
  });
  h.engine().scenes().registerScene("Menu", [](Scene&) { GameObject::create("Nothing"); });
  h.load("Harbour");
  h.step();
  RenderSystem& rs = h.engine().system<RenderSystem>();
  EXPECT_EQ(rs.placeSky, dusk);
  EXPECT_EQ(Sky::material(), day) << "the level's own choice still reads back";
  GameObject* place = GameObject::find("Place");
  ASSERT_NE(place, nullptr);
  place->setActive(false);
  EXPECT_EQ(rs.placeSky, nullptr);
  place->setActive(true);
  EXPECT_EQ(rs.placeSky, dusk);
  h.load("Menu");
  h.step();
  EXPECT_EQ(rs.placeSky, nullptr) << "the next scene shows its own sky";
}

}  // namespace
