// The run's target kit: every voiced clip of assets/audio is there and decodes (a missing or
// broken file would leave its line silent), each short and small; the bottle looks and the
// bystander's clips are made once and shared; a bottle's coarser stand-ins keep its colours.

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <tuple>

#include "engine/platform/Paths.h"
#include "game/scenes/TargetKit.h"

namespace {

TEST(TargetKit, EveryVoicedClipDecodesAndIsShortAndSmall) {
  const TargetKit& kit = TargetKit::shared();
  EXPECT_EQ(kit.praise.size(), 6u);
  std::vector<engine::AudioClipRef> voiced(kit.praise.begin(), kit.praise.end());
  voiced.insert(voiced.end(), kit.points.begin(), kit.points.end());
  voiced.push_back(kit.cry);
  for (const engine::AudioClipRef& clip : voiced) {
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->channels(), 1) << clip->name();
    EXPECT_GT(clip->length(), 0.3f) << clip->name();
    EXPECT_LT(clip->length(), 2.0f) << clip->name();
  }
  for (const auto& file : std::filesystem::directory_iterator(engine::Paths::assetsDir() + "/audio"))
    EXPECT_LT(std::filesystem::file_size(file.path()), 64u * 1024) << file.path();
  for (const engine::AudioClipRef& clip : {kit.glass, kit.clap, kit.breath, kit.wind}) {
    ASSERT_NE(clip, nullptr);
    EXPECT_GT(clip->length(), 0.5f) << clip->name();
  }
}

TEST(TargetKit, IsMadeOnceAndEachGlassHasItsLook) {
  const TargetKit& kit = TargetKit::shared();
  EXPECT_EQ(&kit, &TargetKit::shared());
  EXPECT_NE(kit.bottle("green").mesh, kit.bottle("brown").mesh);
  EXPECT_NE(kit.bottle("clear").glass, kit.bottle("green").glass);
  EXPECT_EQ(kit.bottle("violet").mesh, kit.bottle("green").mesh) << "an unknown glass is green";
  for (const char* glass : {"green", "brown", "clear"}) {
    const TargetKit::Bottle& b = kit.bottle(glass);
    EXPECT_TRUE(b.glass->transparent) << glass;
    EXPECT_NEAR(b.mesh->bounds().max().y, TargetKit::kBottleHeight, 1e-4f) << glass << ": the collider's height";
    EXPECT_LE(b.mesh->bounds().extents.x, TargetKit::kBottleRadius * 1.02f) << glass;
    EXPECT_NE(b.shattered, nullptr) << glass;
    // Far off it draws coarser, in the same colours: a label stays a label.
    const auto colours = [](const engine::Mesh& m) {
      std::set<std::tuple<float, float, float>> out;
      for (const engine::Color& c : m.colors) out.insert({c.r, c.g, c.b});
      return out;
    };
    ASSERT_FALSE(b.mesh->lods().empty()) << glass;
    for (const engine::Mesh::Lod& lod : b.mesh->lods()) {
      EXPECT_LT(lod.mesh->triangleCount(), b.mesh->triangleCount()) << glass;
      EXPECT_EQ(colours(*lod.mesh), colours(*b.mesh)) << glass;
    }
  }
}

}  // namespace
