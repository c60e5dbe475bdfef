// The player's Render setting: Auto unless "RenderScaleMode" holds 2 (anything else, or a value
// of the wrong type in settings.json, is Auto); the pause panel's toggle stores and applies it
// at once; a scale the host was started with overrides it.

#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/render/RenderSystem.h"
#include "engine/ui/Button.h"
#include "game/scenes/RenderSetting.h"
#include "tests/game/scenes/SceneFixture.h"

namespace scenetest {
namespace {

using engine::GameObject;

struct RenderSettingTest : SceneTest {
  RenderSettingTest() { RenderSetting::hostScale = 0; }
  ~RenderSettingTest() override { RenderSetting::hostScale = 0; }
  engine::RenderSystem& render() const { return h->engine().system<engine::RenderSystem>(); }
  static std::string label() {
    const GameObject* b = GameObject::find("RenderScaleBtn");
    const auto* t = b ? b->getComponentInChildren<engine::Text>() : nullptr;
    return t ? t->text : std::string();
  }
};

TEST_F(RenderSettingTest, OnlyAStoredTwoIsSharp) {
  {
    // Values of settings.json as a player's file may hold them, read before anything else.
    std::ofstream(dir / "settings.json") << R"({"version": 1, "values": {"RenderScaleMode": 2.0}})";
  }
  EXPECT_FALSE(RenderSetting::sharp()) << "a number that is not an integer reads as missing";
  EXPECT_TRUE(testkit::Harness::logged("\"RenderScaleMode\" in"));
  const struct {
    int stored;
    bool sharp;
  } cases[] = {{0, false}, {1, false}, {2, true}, {3, false}, {-2, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored);
    engine::Settings::setInt(RenderSetting::kKey, c.stored);
    EXPECT_EQ(RenderSetting::sharp(), c.sharp);
    render().renderScale = 0.6f;
    RenderSetting::apply(render());
    EXPECT_EQ(render().adaptiveRenderScale, !c.sharp);
    EXPECT_EQ(render().renderScale, 1.0f);
  }
  engine::Settings::deleteKey(RenderSetting::kKey);
  EXPECT_FALSE(RenderSetting::sharp());
}

TEST_F(RenderSettingTest, ThePauseToggleStoresAndAppliesTheChoiceAtOnce) {
  RenderSetting::apply(render());
  enterLevel(1);
  ASSERT_TRUE(h->press("PlayButton"));
  ASSERT_TRUE(h->press("PauseBtn"));
  h->step(2);
  EXPECT_EQ(label(), "Render: Auto");
  EXPECT_TRUE(render().adaptiveRenderScale);

  ASSERT_TRUE(h->press("RenderScaleBtn"));
  EXPECT_EQ(label(), "Render: Sharp");
  EXPECT_FALSE(render().adaptiveRenderScale);
  EXPECT_EQ(render().renderScale, 1.0f);
  // Saved at once, under its own key.
  std::ifstream in(dir / "settings.json");
  EXPECT_EQ(nlohmann::json::parse(in, nullptr, false)["values"].value(RenderSetting::kKey, 0), 2);

  ASSERT_TRUE(h->press("RenderScaleBtn"));
  EXPECT_EQ(label(), "Render: Auto");
  EXPECT_TRUE(render().adaptiveRenderScale);
  EXPECT_EQ(engine::Settings::getInt(RenderSetting::kKey), 1);
}

TEST_F(RenderSettingTest, TheHostsScaleOverridesTheChoice) {
  engine::Settings::setInt(RenderSetting::kKey, 2);
  RenderSetting::hostScale = 0.75f;
  RenderSetting::apply(render());
  EXPECT_FALSE(render().adaptiveRenderScale);
  EXPECT_EQ(render().renderScale, 0.75f);
  enterLevel(1);
  ASSERT_TRUE(h->press("PlayButton"));
  ASSERT_TRUE(h->press("PauseBtn"));
  h->step(2);
  EXPECT_EQ(label(), "Render: 75 %");
  EXPECT_FALSE(h->press("RenderScaleBtn")) << "not pressable while the host decides";
  EXPECT_EQ(engine::Settings::getInt(RenderSetting::kKey), 2);

  // "--render-scale auto": adaptive, whatever the player chose.
  RenderSetting::hostScale = -1;
  RenderSetting::apply(render());
  EXPECT_TRUE(render().adaptiveRenderScale);
  EXPECT_EQ(RenderSetting::label(), "Render: Auto");
}

}  // namespace
}  // namespace scenetest
