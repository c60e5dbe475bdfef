// The hooks that ask for advertising when a screen or panel shows, driven against the real
// ad caller on a device where no network fills: every walk of an order list says which list
// it walked in the log.

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Template.h"
#include "engine/platform/DeviceProfile.h"
#include "game/ads/AdIDs.h"
#include "game/ads/AdsTemplates.h"
#include "game/ads/FB_BannerEventHandler.h"
#include "game/ads/Adscaller.h"
#include "game/ads/MainAdsManagerController.h"
#include "game/ads/ReaderXMLController.h"
#include "game/menus/Levelselectionprefab.h"
#include "game/menus/MainMenuadloader.h"
#include "game/menus/Mainplayprefab.h"
#include "game/menus/onenablefailsuccess.h"
#include "game/scenes/PromotionScene.h"
#include "tests/game/ads/ReaderFixture.h"
#include "tests/testkit/Harness.h"

namespace {

using engine::GameObject;
using engine::Log;

class AdHooksTest : public ::testing::Test {
 protected:
  testkit::Harness h;
  int readerCopies = 0;
  int callerCopies = 0;

  void SetUp() override {
    AdIDs::reset();
    ReaderXMLController::resetClassState();
    MainAdsManagerController::resetClassState();
    Mainplayprefab::onetime = true;
    MainMenuadloader::onetime = true;
    ASSERT_TRUE(engine::DeviceProfile::loadText(R"({"mobile": true, "ads": {"fill": false}})"));
  }
  void TearDown() override {
    engine::DeviceProfile::reset();
    AdIDs::reset();
    ReaderXMLController::resetClassState();
    MainAdsManagerController::resetClassState();
  }

  /// The ad caller, made as the configuration reader makes it, kept across scenes.
  void makeAdCaller() {
    h.addScene("Boot", [](engine::Scene&) { engine::instantiate(adsCallerTemplate()); });
    h.load("Boot");
    h.step(2);
    ASSERT_TRUE(Adscaller::instance);
  }
  /// The main menu's two hooks; the reader template only counts its copies.
  void addMenu() {
    auto reader = engine::Template::make("xml_Readerobj", [this](GameObject&) { ++readerCopies; });
    h.addScene("Menu", [reader](engine::Scene& s) {
      s.createObject("Mainplayprefab")->addComponent<Mainplayprefab>()->xml_Readerobj = reader;
      s.createObject("MainMenuadloader")->addComponent<MainMenuadloader>();
    });
  }
  static int walks(int list) { return testkit::Harness::loggedCount("Mediation: order list " + std::to_string(list) + ":"); }
};

TEST_F(AdHooksTest, TheFirstMenuVisitAsksForABannerAndLaterVisitsForTheInterstitial) {
  makeAdCaller();
  addMenu();
  h.addScene("Elsewhere", [](engine::Scene&) {});
  h.load("Menu");
  h.step(3);
  EXPECT_EQ(readerCopies, 1);
  EXPECT_EQ(walks(0), 0);  // the first visit requests no interstitial

  h.load("Elsewhere");
  h.step(2);
  h.load("Menu");
  h.step(3);
  EXPECT_EQ(readerCopies, 1);  // one reader per run
  EXPECT_GE(walks(0), 1);      // the level-selection interstitial
}

TEST_F(AdHooksTest, PanelsAskForTheirPlacements) {
  makeAdCaller();
  GameObject* pause = nullptr;
  GameObject* failed = nullptr;
  h.addScene("Level", [&](engine::Scene& s) {
    pause = s.createObject("PausedPanel");
    failed = s.createObject("FailedPanel");
    pause->setActive(false);
    failed->setActive(false);
    pause->addComponent<onenablefailsuccess>()->isInterstitial = false;
    failed->addComponent<onenablefailsuccess>();
  });
  h.load("Level");
  h.step();
  EXPECT_EQ(walks(0) + walks(1), 0);  // hidden panels ask for nothing

  pause->setActive(true);  // the first pause walks list 0
  h.step();
  EXPECT_EQ(walks(0), 1);
  failed->setActive(true);  // a result panel walks list 1
  h.step();
  EXPECT_EQ(walks(1), 1);
}

TEST_F(AdHooksTest, WithoutAnAdCallerHooksSkipTheirCalls) {
  addMenu();
  h.load("Menu");
  h.step(2);
  GameObject* panel = nullptr;
  h.addScene("Level", [&](engine::Scene& s) { panel = s.createObject("FailedPanel"); });
  h.load("Level");
  h.step();
  panel->addComponent<onenablefailsuccess>();
  panel->setActive(false);
  panel->setActive(true);
  h.step(2);
  EXPECT_EQ(walks(1), 0);
  EXPECT_FALSE(Log::contains("ex-"));
}

TEST_F(AdHooksTest, ClosingThePromotionBringsTheBottomBannerBack) {
  AdIDs::checkAdIcon = AdIDs::is_ParsingDone = true;
  AdIDs::FB_BannerId = "fb-banner-1";
  makeAdCaller();
  FB_BannerEventHandler* banner = FB_BannerEventHandler::instance.get();
  ASSERT_NE(banner, nullptr);
  h.addScene("FullScrenInstertitial", buildPromotionScene);
  engine::Scenes().loadAdditive("FullScrenInstertitial");
  h.step(2);
  ASSERT_NE(engine::Scenes().findLoaded("FullScrenInstertitial"), nullptr);
  // The promotion took the banner away; nothing is being asked for.
  banner->adView.reset();
  banner->is_baner_on = false;
  banner->checking = true;
  ASSERT_TRUE(h.press("CloseButton"));
  h.step(2);
  EXPECT_EQ(engine::Scenes().findLoaded("FullScrenInstertitial"), nullptr);
  EXPECT_NE(banner->adView, nullptr);  // a new banner is on its way
}

// While the configuration reader is still at work (its account document is slow to come),
// the selection screen asks for the ad caller once, however often its hook shows; the reader
// then hands over without making a second one.
class SelectionHookTest : public adstest::ReaderFixture {};

TEST_F(SelectionHookTest, StartsTheAdCallerOnceHoweverOftenItShows) {
  profile(true, true);
  writeLocal(adstest::doc(locations()));
  server.handle("/Account.xml", [](httplib::Response& res) {
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    res.set_content(adstest::encrypt(adstest::doc("")), "application/octet-stream");
  });
  serve("/Game.xml", adstest::doc(""));
  startReader();
  ASSERT_TRUE(stepUntil([] { return Log::contains("localcomplete"); }));

  GameObject* hook = nullptr;
  h.addScene("Selection", [&](engine::Scene& s) {
    hook = s.createObject("Levelselectionprefab");
    hook->addComponent<Levelselectionprefab>();
  });
  h.load("Selection");
  h.step();
  for (int i = 0; i < 3; ++i) {
    hook->setActive(false);
    hook->setActive(true);
    h.step();
  }
  EXPECT_EQ(adsCallerCopies, 1);
  ASSERT_TRUE(readerGone());
  EXPECT_EQ(adsCallerCopies, 1);
}

}  // namespace
