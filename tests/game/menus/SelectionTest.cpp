// The selection screen: the keys of a fresh install, the mode flags, unlock counts against
// pressable level buttons, the level press and what it stores, the panels and the back buttons.

#include <algorithm>
#include <fstream>
#include <set>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiRect.h"
#include "game/menus/LevelPress.h"
#include "game/menus/MissionOneSelection_LS6.h"
#include "game/scenes/LevelData.h"
#include "game/scenes/MenuArt.h"
#include "tests/game/menus/MenuFixture.h"

namespace menutest {
namespace {

struct SelectionTest : MenuTest {
  /// Chooses a mode card, presses Next and waits out the 6 s loading panel.
  void openMode(int mode) {
    ASSERT_TRUE(h->press("ModeButton" + std::to_string(mode)));
    ASSERT_TRUE(h->press("NextButton"));
    h->stepSeconds(6.05);
    ASSERT_TRUE(shown("LevelPanel" + std::to_string(mode)));
  }
  /// How many of a mode's level buttons can be pressed, on its open panel.
  int pressableLevels(int mode) const {
    int n = 0;
    for (int level : LevelData::shared().modes[static_cast<std::size_t>(mode - 1)].levels)
      n += pressable("Level" + std::to_string(level));
    return n;
  }
  /// A key as the settings file on disk holds it (-1 when absent).
  int storedOnDisk(const std::string& key) const {
    std::string text;
    engine::Paths::readFile(Settings::store().path(), text);
    const auto doc = nlohmann::json::parse(text, nullptr, false);
    const auto* values = doc.contains("values") ? &doc["values"] : &doc;
    return values->is_object() && values->contains(key) ? (*values)[key].get<int>() : -1;
  }
  static std::string flags() {
    std::string s;
    for (int i = 1; i <= 8; ++i) s += std::to_string(Settings::getInt("mode" + std::to_string(i)));
    return s;
  }
};

TEST_F(SelectionTest, AFreshInstallOpensTheFirstLevelOfEveryModeAndSaves) {
  open("Mission_LS6");
  EXPECT_EQ(Settings::getInt("CurrentLevel"), 1);
  EXPECT_EQ(Settings::getInt("LevelOpen"), 1);
  EXPECT_EQ(flags(), "11111111");
  for (int m = 1; m <= 8; ++m) EXPECT_EQ(Settings::getInt(ModeWiseLvlSelection::unlockKey(m)), 1) << m;
  EXPECT_EQ(Settings::getInt("coinscore"), 0);
  EXPECT_FALSE(Settings::store().dirty()) << "the screen start is a save point";
  EXPECT_FALSE(shown("NextButton")) << "until a mode is chosen";
  for (int m = 1; m <= 8; ++m) {
    SCOPED_TRACE(m);
    openMode(m);
    EXPECT_EQ(pressableLevels(m), 1);
    ASSERT_TRUE(h->press("LevelsBackButton"));
  }
}

TEST_F(SelectionTest, ChoosingAModeWritesItsFlagAndTheNextVisitRestoresThemAll) {
  open("Mission_LS6");
  ASSERT_TRUE(h->press("ModeButton5"));
  EXPECT_EQ(flags(), "00001000");
  EXPECT_TRUE(object("ModeButton5")->transform().child(0)->gameObject().activeSelf()) << "its highlight";
  EXPECT_FALSE(object("ModeButton1")->transform().child(0)->gameObject().activeSelf());
  EXPECT_TRUE(shown("NextButton"));
  ASSERT_TRUE(h->press("ModeButton2"));
  EXPECT_EQ(flags(), "01000000");
  EXPECT_FALSE(object("ModeButton5")->transform().child(0)->gameObject().activeSelf()) << "the highlight moved";
  open("Mission_LS6");
  EXPECT_EQ(flags(), "11111111");
}

TEST_F(SelectionTest, UnlockCountsDecideWhichLevelButtonsCanBePressed) {
  // count stored -> buttons pressable (mode 3 holds five levels); a negative count starts the mode again.
  const struct {
    int stored, pressable, after;
  } cases[] = {{4, 4, 4}, {5, 5, 5}, {9, 5, 9}, {0, 1, 1}, {-3, 1, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored);
    Settings::setInt("mode3_currentLvl", c.stored);
    open("Mission_LS6");
    openMode(3);
    EXPECT_EQ(pressableLevels(3), c.pressable);
    EXPECT_EQ(Settings::getInt("mode3_currentLvl"), c.after);
    // Locked buttons keep their lock overlay; open ones show their number bare.
    const int first = LevelData::shared().modes[2].levels.front();
    EXPECT_FALSE(object("Level" + std::to_string(first))->transform().child(1)->gameObject().activeSelf());
  }
  EXPECT_TRUE(engine::Log::contains("\"mode3_currentLvl\" holds -3; set to 1"));
}

TEST_F(SelectionTest, ALevelPressStoresTheLevelItsModeAndPositionAndGoesToTheWeaponScreen) {
  open("Mission_LS6");
  ASSERT_TRUE(pressLevelButton(5, 2, 23));
  EXPECT_EQ(Settings::getInt("CurrentLevel"), 23);
  EXPECT_EQ(Settings::getInt("CurrentMode"), 5);
  EXPECT_EQ(ModeWiseLvlSelection::currentMode, 5);
  EXPECT_EQ(ModeWiseLvlSelection::mode5_CurrentLvl, 3);
  EXPECT_EQ(ModeWiseLvlSelection::currentLvl, 23);
  EXPECT_EQ(GlobalScripts::CurrLevelIndex, 22);
  EXPECT_EQ(flags(), "00001000");
  EXPECT_EQ(storedOnDisk("CurrentLevel"), 23) << "the level press is a save point";
  EXPECT_TRUE(shown("LoadingPanel"));
  EXPECT_FALSE(shown("BackButton"));
  h->step(1);
  EXPECT_EQ(active(), "GunSelection");
  // The 10 s change that ChangeScene scheduled died with the selection scene.
  GameObject::create("Marker");  // gone if the weapon screen were loaded again
  h->stepSeconds(11);
  EXPECT_EQ(active(), "GunSelection");
  EXPECT_TRUE(shown("Marker")) << "no second change";
}

TEST_F(SelectionTest, PressingARealLevelButtonRunsItsThreeBindings) {
  open("Mission_LS6");
  openMode(1);
  ASSERT_TRUE(h->press("Level1"));
  EXPECT_EQ(Settings::getInt("CurrentLevel"), 1);
  EXPECT_EQ(Settings::getInt("CurrentMode"), 1);
  EXPECT_EQ(ModeWiseLvlSelection::mode1_CurrentLvl, 1);
  EXPECT_EQ(GlobalScripts::CurrLevelIndex, 0);
  EXPECT_TRUE(engine::Log::contains("Currentlevelhere1"));
  h->step(1);
  EXPECT_EQ(active(), "GunSelection");
}

TEST_F(SelectionTest, LevelOpenIsClampedIntoItsRangeAtStart) {
  for (const auto& [stored, want] : {std::pair{55, 40}, {-3, 1}, {0, 1}, {17, 17}, {40, 40}}) {
    Settings::setInt("LevelOpen", stored);
    open("Mission_LS6");
    EXPECT_EQ(Settings::getInt("LevelOpen"), want) << stored;
    EXPECT_EQ(MissionOneSelection_LS6::instnce->levelOpen, want);
  }
}

TEST_F(SelectionTest, TextsWhereNumbersBelongReadAsMissingAndTheScreenStartsSoundly) {
  // Written before the store is first used, as a damaged or hand-edited file would be.
  std::ofstream(dir / "settings.json")
      << R"({"values": {"LevelOpen": "many", "mode2": "x", "mode3_currentLvl": "four", "coinscore": 700}, "version": 1})";
  open("Mission_LS6");
  EXPECT_EQ(Settings::getInt("LevelOpen"), 1);
  EXPECT_EQ(flags(), "11111111");
  EXPECT_EQ(Settings::getInt("mode3_currentLvl"), 1);
  EXPECT_EQ(Settings::getInt("coinscore"), 700) << "the good values are kept";
  openMode(3);
  EXPECT_EQ(pressableLevels(3), 1);
}

TEST_F(SelectionTest, AStrangeModeFlagIsLoggedAndReset) {
  Settings::setInt("mode4", 7);
  open("Mission_LS6");
  EXPECT_EQ(flags(), "11111111");
  EXPECT_TRUE(engine::Log::contains("\"mode4\" holds 7, not 0 or 1; set to 1"));
}

TEST_F(SelectionTest, ALevelTextOutsideTheLevelsIsStoredButLoadsNothing) {
  open("Mission_LS6");
  MissionOneSelection_LS6& m = *MissionOneSelection_LS6::instnce;
  m.ChangeScene("60");
  EXPECT_EQ(Settings::getInt("CurrentLevel"), 60);
  EXPECT_FALSE(Settings::store().dirty());
  EXPECT_TRUE(shown("LoadingPanel"));
  EXPECT_FALSE(m.isInvoking("waiting"));
  m.ChangeScene("7b");
  EXPECT_EQ(Settings::getInt("CurrentLevel"), 60) << "a text that is not a number stores nothing";
  EXPECT_TRUE(engine::Log::contains("level text \"7b\" is not a number"));
  m.ChangeScene("7");
  EXPECT_TRUE(m.isInvoking("waiting"));
}

TEST_F(SelectionTest, BackButtonsLeadToTheModePanelAndToTheMainMenu) {
  open("Mission_LS6");
  openMode(2);
  EXPECT_FALSE(shown("ModeSelectionPanel"));
  EXPECT_FALSE(shown("NextButton"));
  ASSERT_TRUE(h->press("LevelsBackButton"));
  EXPECT_TRUE(shown("ModeSelectionPanel"));
  for (int m = 1; m <= 8; ++m) EXPECT_FALSE(shown("LevelPanel" + std::to_string(m)));
  EXPECT_FALSE(shown("NextButton"));
  EXPECT_TRUE(object("ModeButton2")->transform().child(0)->gameObject().activeSelf()) << "the highlight stays";
  ASSERT_TRUE(h->press("BackButton"));
  h->step(1);
  EXPECT_EQ(active(), "MainMenu_LS6");
}

TEST_F(SelectionTest, TheBackKeyStepsBackAsTheBackButtonsDoButNotUnderTheLoadingPanel) {
  open("Mission_LS6");
  ASSERT_TRUE(h->press("ModeButton3"));
  ASSERT_TRUE(h->press("NextButton"));
  backKey();
  EXPECT_TRUE(shown("LoadingPanel")) << "the loading panel covers the back buttons";
  h->stepSeconds(6.05);
  ASSERT_TRUE(shown("LevelPanel3"));
  backKey();
  EXPECT_FALSE(shown("LevelPanel3"));
  EXPECT_TRUE(shown("ModeSelectionPanel"));
  EXPECT_EQ(active(), "Mission_LS6");
  backKey();
  h->step(1);
  EXPECT_EQ(active(), "MainMenu_LS6");
}

TEST_F(SelectionTest, TheLoadingPanelFinishesWhenTheGameArrivesPaused) {
  engine::Time::setTimeScale(0);
  open("Mission_LS6");
  ASSERT_TRUE(h->press("ModeButton1"));
  ASSERT_TRUE(h->press("NextButton"));
  EXPECT_TRUE(shown("LoadingPanel"));
  h->stepSeconds(6.05);
  EXPECT_FALSE(shown("LoadingPanel"));
  EXPECT_TRUE(shown("LevelPanel1"));
}

TEST_F(SelectionTest, TheLoadingPanelLetsItsPicturesGoOnceItIsGoneAndTakesThemBackToShowAgain) {
  if (!menuart::picture("bg_loading")) GTEST_SKIP() << "the build's menu pictures are not drawn";
  open("Mission_LS6");
  const auto pictures = [] {
    std::vector<std::string> names;
    GameObject* panel = object("LoadingPanel");
    if (panel)
      for (const engine::Image* img : panel->getComponentsInChildren<engine::Image>(true))
        if (img->texture) names.push_back(img->texture->name());
    return names;
  };
  ASSERT_TRUE(h->press("ModeButton1"));
  ASSERT_TRUE(h->press("NextButton"));
  const std::vector<std::string> shownWith = pictures();
  EXPECT_EQ(shownWith, (std::vector<std::string>{"bg_loading", "bottle", "bottle_broken", "bar_track", "bar_fill"}));
  std::weak_ptr<engine::Texture> backdrop = menuart::picture("bg_loading");
  h->stepSeconds(6.05);
  ASSERT_TRUE(shown("LevelPanel1"));
  ASSERT_FALSE(shown("LoadingPanel"));
  EXPECT_TRUE(backdrop.expired()) << "nothing holds the backdrop while the level list is up";
  // Shown again, with the same pictures.
  ASSERT_TRUE(h->press("LevelsBackButton"));
  ASSERT_TRUE(h->press("ModeButton2"));
  ASSERT_TRUE(h->press("NextButton"));
  EXPECT_EQ(pictures(), shownWith);
}

TEST_F(SelectionTest, TheDirectPanelSwitchOpensAPanelByName) {
  open("Mission_LS6");
  MissionOneSelection_LS6& m = *MissionOneSelection_LS6::instnce;
  m.ModeSelection("Mode9");
  EXPECT_TRUE(shown("ModeSelectionPanel"));
  m.ModeSelection("Mode4");
  EXPECT_FALSE(shown("ModeSelectionPanel"));
  EXPECT_TRUE(shown("LevelPanel4"));
  EXPECT_EQ(flags(), "11111111") << "no flags written";
  m.BackFromSelectedMode();
  EXPECT_TRUE(shown("ModeSelectionPanel"));
  EXPECT_FALSE(shown("LevelPanel4"));
}

TEST_F(SelectionTest, AMissingPictureIsLoggedAndAPlainColourStandsIn) {
  open("Mission_LS6");
  engine::Image* img = menuart::pictureImage(object("ModeSelectionPanel"), "Broken", "no-such-picture", engine::vec2(0.5f),
                                             engine::vec2(10), engine::vec2(0), engine::Color{0.2f, 0.3f, 0.4f, 1});
  EXPECT_EQ(img->texture, nullptr);
  EXPECT_FLOAT_EQ(img->color.b, 0.4f);
  EXPECT_TRUE(engine::Log::contains("no-such-picture.png\" cannot be read; a plain colour stands in"));
  // Asked for again (the next screen that shows it), it is not read or logged again.
  EXPECT_EQ(menuart::picture("no-such-picture"), nullptr);
  const auto& lines = engine::Log::lines();
  EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                          [](const std::string& l) { return l.find("no-such-picture.png") != std::string::npos; }),
            1);
  h->step(1);  // and the screen goes on
  EXPECT_TRUE(pressable("ModeButton1"));
}

TEST_F(SelectionTest, PicturesAreDecodedOnlyWhenDrawnAndGoWithTheirScreen) {
  if (!menuart::picture("card")) GTEST_SKIP() << "the build's menu pictures are not drawn";
  open("Mission_LS6");
  h->step(30);
  // Headless nothing is drawn, so no picture of the screen holds pixels.
  int pictures = 0;
  for (const engine::Image* img : engine::findObjectsOfType<engine::Image>())
    if (img->texture) {
      ++pictures;
      EXPECT_FALSE(img->texture->hasPixels()) << img->texture->name();
    }
  EXPECT_GT(pictures, 8);
  // The screen's own picture is shared while it lasts, and given back when the screen goes.
  std::weak_ptr<engine::Texture> card = menuart::picture("card");
  EXPECT_EQ(card.lock(), menuart::picture("card"));
  open("MainMenu_LS6");
  EXPECT_TRUE(card.expired());
  const engine::TextureRef again = menuart::picture("card");
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->width(), 256);  // read from the file's header at once
}

TEST_F(SelectionTest, TheScreensOwnPicturesAreShownAtAboutTheirSizeOrLarger) {
  // A picture shown smaller than itself is sampled through its mipmaps, which add a third:
  // the backdrops, the cards, their frames and pictures, the button skins, the level tiles and
  // their padlocks are made at about the size they are shown at (the icons are not).
  if (!menuart::picture("card")) GTEST_SKIP() << "the build's menu pictures are not drawn";
  open("Mission_LS6");
  h->step(1);
  const auto own = [](const std::string& n) {
    return n.rfind("mode", 0) == 0 || n.rfind("card", 0) == 0 || n.rfind("bg_", 0) == 0 || n.rfind("button_", 0) == 0 ||
           n == "lock";
  };
  std::set<std::string> seen;
  for (engine::Component* c : engine::Engine::current().components()) {
    const auto* img = dynamic_cast<const engine::Image*>(c);
    if (!img || c->destroyed() || !img->texture || !own(img->texture->name())) continue;
    const engine::Rect r = img->rect()->canvasRect();
    EXPECT_GE(r.width * 1.25f, static_cast<float>(img->texture->width())) << img->texture->name();
    EXPECT_GE(r.height * 1.25f, static_cast<float>(img->texture->height())) << img->texture->name();
    seen.insert(img->texture->name());
  }
  // Eight mode pictures, two card faces, two backdrops, the level tile and padlock, the NEXT button.
  EXPECT_EQ(seen.size(), 15u);
}

TEST_F(SelectionTest, ALevelPressWithoutTheSelectionScreenIsRefused) {
  open("MainMenu_LS6");
  EXPECT_FALSE(pressLevelButton(1, 0, 1));
  EXPECT_TRUE(engine::Log::contains("pressLevelButton: the selection screen"));
  EXPECT_FALSE(Settings::hasKey("CurrentLevel"));
}

}  // namespace
}  // namespace menutest
