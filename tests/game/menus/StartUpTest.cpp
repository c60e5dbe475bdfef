// The start-up scene: consent on the first run, the timings of the picture sequence, a
// second visit; the loading bar; the privacy notice; the menus' links.

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/menus/MenuLinks.h"
#include "game/menus/StartImagecontroller.h"
#include "game/menus/loadingscript.h"
#include "game/menus/sliderloading.h"
#include "tests/game/menus/MenuFixture.h"

namespace menutest {
namespace {

using StartUpTest = MenuTest;

TEST_F(StartUpTest, TheFirstRunWaitsForConsentThenReachesTheMenuTwentySecondsAfterIt) {
  open("StartUp");
  // Longer than the whole 20-second sequence, so a sequence that ran behind the question would
  // already have left the scene.
  h->stepSeconds(30);
  EXPECT_EQ(active(), "StartUp") << "nothing happens until the player agrees";
  EXPECT_TRUE(shown("ConsentPanel"));
  EXPECT_FALSE(shown("StartImage"));
  ASSERT_TRUE(h->press("AgreeButton"));
  EXPECT_EQ(Settings::getInt("GDPRConsentAd"), 1);
  EXPECT_FALSE(shown("ConsentPanel"));
  EXPECT_TRUE(shown("StartImage"));
  EXPECT_NEAR(secondsUntil("MainMenu_LS6", 25), 20.0, 0.05);
}

TEST_F(StartUpTest, ALaterRunSkipsTheQuestionAndReachesTheMenuAfterNineteenSeconds) {
  Settings::setInt("GDPRConsentAd", 1);
  h->load("StartUp");
  EXPECT_FALSE(shown("ConsentPanel"));
  EXPECT_TRUE(shown("StartImage"));
  // One second less than the 20 counted from the press of the agree button on a first run.
  EXPECT_NEAR(secondsUntil("MainMenu_LS6", 25), 19.0, 0.05);
}

TEST_F(StartUpTest, OnlyAStoredOneCountsAsConsent) {
  // A test for any nonzero value would accept 2; the code has to compare with 1.
  Settings::setInt("GDPRConsentAd", 2);
  open("StartUp");
  // A run with consent needs 19 seconds, so still being here after 20 means the sequence never
  // began.
  h->stepSeconds(20);
  EXPECT_EQ(active(), "StartUp");
  EXPECT_TRUE(shown("ConsentPanel"));
}

TEST_F(StartUpTest, ThePicturesFadeAndTheGamesImageFollowsTheMakersMark) {
  Settings::setInt("GDPRConsentAd", 1);
  open("StartUp");
  GameObject* picture = object("StartImage");
  auto* animator = picture->getComponent<engine::Animator>();
  auto* image = picture->getComponent<engine::Image>();
  ASSERT_NE(image->sprite, nullptr);
  EXPECT_EQ(image->sprite->name, "maker");
  // The three steps add up to 1.5, 5.5 and 9.5 seconds, each half a second or so past a change, so
  // a frame more or less does not alter the result.
  h->stepSeconds(1.5);
  EXPECT_EQ(animator->currentStateName(), "Shown");
  EXPECT_NEAR(image->color.a, 1.0f, 1e-3f) << "faded out of black";
  h->stepSeconds(4);  // 5 s: the maker's mark ends
  EXPECT_EQ(animator->currentStateName(), "Gone");
  h->stepSeconds(4);  // 9 s: the game's image
  EXPECT_EQ(image->sprite->name, "title_full");
  EXPECT_EQ(animator->currentStateName(), "Shown");
  EXPECT_EQ(active(), "StartUp");
}

TEST_F(StartUpTest, TheStartUpSceneOfALaterVisitInTheSameRunGoesStraightToTheMenu) {
  Settings::setInt("GDPRConsentAd", 1);
  open("StartUp");
  // The first visit must run through to the menu, or the second load would prove nothing.
  ASSERT_GT(secondsUntil("MainMenu_LS6", 25), 0);
  // The stored consent is the same for both visits, so the jump within one frame, instead of 19
  // seconds, comes from state the running program keeps.
  h->load("StartUp");
  h->step(1);
  EXPECT_EQ(active(), "MainMenu_LS6");
}

TEST_F(StartUpTest, TheControllerSitsOnThePlayerAndShowsTheNativeBannerOnRequest) {
  open("StartUp");
  GameObject* player = GameObject::findWithTag("Player");
  ASSERT_NE(player, nullptr);
  EXPECT_NE(player->getComponent<StartImagecontroller>(), nullptr);
  EXPECT_FALSE(shown("NativeBanner"));
  // The message finds its method by name at run time. Renaming the method alone would still
  // compile, and only this check for a receiver would notice.
  EXPECT_TRUE(player->sendMessage("On_NativeBanRun"));
  EXPECT_TRUE(shown("NativeBanner"));
}

TEST_F(StartUpTest, ThePrivacyButtonOpensThePolicyAndTheQuestionStays) {
  // The list of opened links is shared, and the comparison below is with the whole list, so links
  // left by earlier tests must go first.
  engine::Application::clearOpenedLinks();
  open("StartUp");
  ASSERT_TRUE(h->press("PrivacyButton"));
  EXPECT_EQ(engine::Application::openedLinks(), std::vector<std::string>{MenuLinks::privacyPolicy()});
  EXPECT_TRUE(shown("ConsentPanel"));
}

TEST_F(StartUpTest, ALinkThatIsNotAWebAddressIsNotOpened) {
  engine::Application::clearOpenedLinks();
  // An empty text, two other schemes, and an https address with a space in it: the right scheme
  // alone is not enough.
  for (const char* bad : {"", "ftp://example.org/x", "javascript:alert(1)", "https://a b"}) {
    EXPECT_FALSE(MenuLinks::open(bad, "test")) << bad;
  }
  EXPECT_TRUE(engine::Application::openedLinks().empty());
  EXPECT_TRUE(engine::Log::contains("Menu link (test) \"ftp://example.org/x\" is not an http(s) address; not opened"));
  for (const std::string& link : {MenuLinks::storePage(), MenuLinks::moreGames(), MenuLinks::privacyPolicy()})
    EXPECT_TRUE(MenuLinks::open(link, "built")) << "the built-in links are web addresses: " << link;
}

// [SECTION] The loading bar and the privacy notice, in small scenes of their own

TEST_F(StartUpTest, TheLoadingBarBreaksItsBottleAtNinetyTwoPercentAndStopsFull) {
  // Filled in by the builder when open() loads the scene, so it is null until then.
  sliderloading* bar = nullptr;
  h->addScene("Bar", [&bar](engine::Scene&) {
    GameObject* go = GameObject::create("Bar");
    auto* slider = go->addComponent<engine::Slider>();
    GameObject* label = GameObject::create("Label");
    GameObject* whole = GameObject::create("Bottle");
    GameObject* broken = GameObject::create("Broken");
    // Starts hidden, so that seeing it later is the script's doing.
    broken->setActive(false);
    bar = go->addComponent<sliderloading>();
    bar->loadingslider = slider;
    bar->loadingtext = label->addComponent<engine::Text>();
    bar->BottleObject = whole;
    bar->BrokenBottle = broken;
  });
  open("Bar");  // the first frame fills a sixtieth of a second
  // With the frame from open() this makes 552 frames, 9.2 seconds at sixty a second, which is 92%
  // of a ten-second fill. A change in the frames open() runs shifts each count below.
  h->step(551);
  EXPECT_EQ(bar->getValue, 92);
  EXPECT_EQ(bar->loadingtext->text, "92%");
  EXPECT_TRUE(shown("Broken"));
  EXPECT_FALSE(shown("Bottle"));
  EXPECT_TRUE(bar->loadcheck);
  h->step(48);
  EXPECT_TRUE(bar->loadcheck) << "9.99 s";
  // Brings the total to 602 frames, just past the 600 that a full bar takes, so loadcheck must
  // have dropped by now.
  h->step(2);
  EXPECT_EQ(bar->getValue, 100);
  EXPECT_FALSE(bar->loadcheck);
  EXPECT_FLOAT_EQ(bar->loadingslider->value(), 1.0f);
}

// The builder captures this object, so it has to stay alive and in place until the scene has
// loaded; script is null before that.
struct NoticeScene {
  loadingscript* script = nullptr;
  void build(testkit::Harness& h) {
    h.addScene("Notice", [this](engine::Scene&) {
      GameObject* notice = GameObject::create("Privacy");
      GameObject* close = GameObject::create("Close", &notice->transform());
      // Hidden from the start, so the script has to bring it up.
      close->setActive(false);
      script = GameObject::create("Script")->addComponent<loadingscript>();
      script->Privacy = notice;
      script->Exitbutton = close;
    });
  }
};

TEST_F(StartUpTest, ThePrivacyNoticeStaysUntilAcceptedOnceAndItsCloseButtonComesAfterSixSeconds) {
  NoticeScene scene;
  scene.build(*h);
  open("Notice");
  EXPECT_TRUE(shown("Privacy"));
  // 5.9 seconds, then 6.1 after the next step, enclose the six-second wait from both sides.
  h->stepSeconds(5.9);
  EXPECT_FALSE(shown("Close"));
  h->stepSeconds(0.2);
  EXPECT_TRUE(shown("Close"));
  // Despite its name this call is the acceptance: it stores PrivacyPolicy and hides the notice at
  // once, with no frame in between.
  scene.script->WaitforLoad();
  EXPECT_EQ(Settings::getInt("PrivacyPolicy"), 1);
  EXPECT_FALSE(shown("Privacy"));
}

TEST_F(StartUpTest, AnAcceptedNoticeIsHiddenOnTheFirstFrameAndAcceptingAgainChangesNothing) {
  Settings::setInt("PrivacyPolicy", 1);
  NoticeScene scene;
  scene.build(*h);
  open("Notice");
  EXPECT_FALSE(shown("Privacy"));
  // Shown again by hand after the first frame hid it. No frame may run before the check, since the
  // next one would hide the notice and mask what WaitforLoad did.
  scene.script->Privacy->setActive(true);
  scene.script->WaitforLoad();
  EXPECT_TRUE(scene.script->Privacy->activeSelf()) << "only the per-frame rule hides it";
  EXPECT_EQ(Settings::getInt("PrivacyPolicy"), 1);
}

}  // namespace
}  // namespace menutest
