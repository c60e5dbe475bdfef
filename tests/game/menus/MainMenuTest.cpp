// The main menu: play and its analytics event, the links, the exit confirmation, the
// star-rating panel and the spinning decoration.

#include "engine/platform/Application.h"
#include "engine/ui/Image.h"
#include "game/menus/MainMenuHeliWings.h"
#include "game/menus/MainMenu_LS6.h"
#include "game/menus/MenuLinks.h"
#include "game/menus/Ratingss.h"
#include "sdk/analytics/AnalyticsClient.h"
#include "tests/game/menus/MenuFixture.h"

namespace menutest {
namespace {

// Presses the main menu's buttons by name and checks what follows: the scene, the opened links,
// the visible objects, the star tints or the quit request. The constructor clears the logged
// analytics events and opened links before it loads the menu, so each test counts from nothing.
// Effects within the menu are checked straight after a press, while a scene change needs a further
// step.
struct MainMenuTest : MenuTest {
  MainMenuTest() {
    sdk::analytics::resetForTests();
    engine::Application::clearOpenedLinks();
    open("MainMenu_LS6");
  }
  static bool menuShown() {
    return shown("PlayButton") && shown("RateButton") && shown("ExitButton") && shown("Menu");
  }
  // The star must be findable and carry an Image, as neither lookup is checked for null.
  static engine::Color tint(int star) {
    return object("Star" + std::to_string(star))->getComponent<engine::Image>()->color;
  }
};

TEST_F(MainMenuTest, PlayReachesTheSelectionSceneAndSendsOneLevelStartEvent) {
  ASSERT_TRUE(h->press("PlayButton"));
  EXPECT_EQ(sdk::analytics::loggedEvents(), std::vector<std::string>{"Play__MainMenu"});
  EXPECT_TRUE(engine::Log::contains("level  Play "));
  EXPECT_TRUE(engine::Log::contains("Analytics: logLevelStarted:Play :MainMenu"));
  h->step(1);
  EXPECT_EQ(active(), "Mission_LS6");
  EXPECT_EQ(h->engine().scenes().activeIndex(), 2);
  // Counted again after the scene change, so arriving at the selection scene must not add an
  // event.
  EXPECT_EQ(sdk::analytics::loggedEvents().size(), 1u);
}

TEST_F(MainMenuTest, TheButtonsOpenTheirLinks) {
  ASSERT_TRUE(h->press("RateButton"));
  ASSERT_TRUE(h->press("MoreGamesButton"));
  ASSERT_TRUE(h->press("PrivacyButton"));
  EXPECT_EQ(engine::Application::openedLinks(),
            (std::vector<std::string>{MenuLinks::storePage(), MenuLinks::moreGames(), MenuLinks::privacyPolicy()}));
  EXPECT_EQ(active(), "MainMenu_LS6");
}

TEST_F(MainMenuTest, ExitAsksFirstAndNoPutsTheMenuBackAsItWas) {
  ASSERT_TRUE(menuShown());
  ASSERT_TRUE(h->press("ExitButton"));
  EXPECT_TRUE(shown("ExitDialog"));
  EXPECT_FALSE(shown("PlayButton"));
  EXPECT_FALSE(shown("RateButton"));
  EXPECT_FALSE(shown("ExitButton"));
  EXPECT_FALSE(shown("Menu"));
  ASSERT_TRUE(h->press("ButtonNo"));
  EXPECT_FALSE(shown("ExitDialog"));
  EXPECT_TRUE(menuShown());
}

TEST_F(MainMenuTest, TheBackKeyAsksToLeaveAndThenAnswersNo) {
  backKey();
  EXPECT_TRUE(shown("ExitDialog"));
  // The first back press only opens the dialog; a second one closes it as the No button would.
  EXPECT_FALSE(h->engine().quitRequested());
  backKey();
  EXPECT_FALSE(shown("ExitDialog"));
  EXPECT_TRUE(menuShown());
  // A press made while a full-screen ad covered the game closed that ad, and nothing more.
  h->engine().cover();
  h->step(2);
  h->key(engine::Key::Escape, true);
  // The key is still held when the cover lifts and is let go a frame later, so neither the held
  // key nor its release may open the dialog.
  h->engine().uncover();
  h->step(1);
  h->key(engine::Key::Escape, false);
  h->step(1);
  EXPECT_FALSE(shown("ExitDialog"));
}

TEST_F(MainMenuTest, YesQuitsTheApplication) {
  ASSERT_TRUE(h->press("ExitButton"));
  EXPECT_FALSE(h->engine().quitRequested());
  ASSERT_TRUE(h->press("ButtonYes"));
  EXPECT_TRUE(h->engine().quitRequested());
}

TEST_F(MainMenuTest, StarsTintUpToTheOneChosenAndSubmitThanks) {
  EXPECT_FALSE(shown("SubmitButton"));
  ASSERT_TRUE(h->press("Star4"));
  // Going down from four stars to two proves that a lower choice also clears stars: 3 and 4 must
  // return to the unchosen tint.
  ASSERT_TRUE(h->press("Star2"));
  for (int star = 1; star <= 5; ++star) {
    const engine::Color want = star <= 2 ? Ratingss::kChosen : Ratingss::kNotChosen;
    EXPECT_EQ(tint(star).g, want.g) << star;
    EXPECT_EQ(tint(star).r, want.r) << star;
  }
  EXPECT_TRUE(shown("SubmitButton"));
  ASSERT_TRUE(h->press("SubmitButton"));
  EXPECT_FALSE(shown("Rating"));
  EXPECT_FALSE(shown("SubmitButton"));
  EXPECT_TRUE(shown("Thankyou"));
}

TEST_F(MainMenuTest, TheDecorationTurnsAboutItsAxisAtItsSpeed) {
  GameObject* sails = object("Sails");
  ASSERT_NE(sails, nullptr);
  const auto* spin = sails->getComponent<MainMenuHeliWings>();
  const engine::vec3 before = sails->transform().up();
  h->step(30);  // half a second
  // The angle between the old and new up vectors equals the turn only while up is perpendicular to
  // the spin axis and the turn stays within 180 degrees, so a speed above 360 degrees a second
  // would need fewer steps. The clamp keeps rounding from pushing the dot product past 1, where
  // acos gives NaN.
  const float turned = glm::degrees(std::acos(glm::clamp(glm::dot(before, sails->transform().up()), -1.0f, 1.0f)));
  EXPECT_NEAR(turned, spin->rotationSpeed * 0.5f, 1.0f);
}

}  // namespace
}  // namespace menutest
