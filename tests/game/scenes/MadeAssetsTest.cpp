// Made assets (synthesised clips, procedural textures, meshes) are made once per run: a
// second build of a level, and a build of another level of the same place, make nothing new.

#include <gtest/gtest.h>

#include "engine/core/MadeAssets.h"
#include "engine/audio/AudioClip.h"
#include "game/shooting/BreakableObject.h"
#include "tests/game/scenes/SceneFixture.h"

namespace {

using scenetest::SceneTest;

TEST(MadeAssets, TheSameKeyGivesTheSameAssetAndMakesItOnce) {
  int calls = 0;
  const auto make = [&] {
    ++calls;
    return std::make_shared<int>(7);
  };
  const auto a = engine::MadeAssets::get<int>("test/seven", make), b = engine::MadeAssets::get<int>("test/seven", make);
  EXPECT_EQ(a, b);
  EXPECT_EQ(calls, 1);
  // The same key for another type is another asset.
  EXPECT_NE(static_cast<const void*>(engine::MadeAssets::get<float>("test/seven", [] { return std::make_shared<float>(1); }).get()),
            static_cast<const void*>(a.get()));
  // Synthesised clips with the same arguments are shared; other arguments give other clips.
  EXPECT_EQ(engine::AudioClip::glassBreak(3, "g"), engine::AudioClip::glassBreak(3, "g"));
  EXPECT_NE(engine::AudioClip::glassBreak(3, "g"), engine::AudioClip::glassBreak(4, "g"));
  EXPECT_NE(engine::AudioClip::tone(440, 0.2f), engine::AudioClip::tone(440.01f, 0.2f));
}

class Rebuilds : public SceneTest, public ::testing::WithParamInterface<int> {};

TEST_P(Rebuilds, MakeNothingNew) {
  const int level = GetParam();
  enterLevel(level);
  const std::size_t afterFirst = engine::MadeAssets::madeCount();
  // The rifle of the level, put away in a flight.
  const auto rifle = [] { return LevelManger::Inatance->playerGun.as<Gun>(); };
  const engine::TextureRef scope = rifle()->CrosshairZoom;
  const auto* bottle = engine::findObjectOfType<BreakableObject>();
  const engine::TemplateRef shattered = bottle ? bottle->Replacements.front() : nullptr;
  enterLevel(level);
  EXPECT_EQ(engine::MadeAssets::madeCount(), afterFirst) << "level " << level << " made assets again";
  EXPECT_EQ(rifle()->CrosshairZoom, scope);
  if (const auto* again = engine::findObjectOfType<BreakableObject>()) {
    EXPECT_EQ(again->Replacements.front(), shattered);
  }
}

// One level of every mode.
INSTANTIATE_TEST_SUITE_P(Modes, Rebuilds, ::testing::Values(1, 6, 11, 16, 21, 26, 31, 40, 41, 46));

}  // namespace
