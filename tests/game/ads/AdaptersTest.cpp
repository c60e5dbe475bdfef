// The network adapters: placement-id fallbacks, the banners that exclude each other, the
// panel rectangles, rewards paid once, and the rewarded interstitial asked twice.

#include <gtest/gtest.h>

#include "MediationFixture.h"
#include "engine/ui/Text.h"
#include "game/ads/AdmobNativeController.h"
#include "game/ads/Ads_BanNativeAds.h"
#include "game/ads/RewardedVideoCaller.h"

namespace adstest {
namespace {

using engine::Log;

class Adapters : public MediationFixture {};

TEST_F(Adapters, TheAdmobBannerTriesThreeIdsAndALaterFailureStartsAtTheFirst) {
  // Only the first two ids fail, so the adapter has to move on by itself to ban-3. At a latency of
  // 0.1 s, three attempts fit well within the second that is run.
  profile(R"({"latency":0.1,"admob":{"failIds":["ban-1","ban-2"]}})");
  AdIDs::FB_BannerId.clear();  // the "fb" banner hands over at once
  start();
  h.stepSeconds(1.0);
  EXPECT_EQ(loads("admob", "ban-1"), 1);
  EXPECT_EQ(loads("admob", "ban-2"), 1);
  EXPECT_EQ(loads("admob", "ban-3"), 1);
  EXPECT_TRUE(caller().checkisbanner);
  // Both flags are clear again after a success, so a later request begins with the first id and
  // not where this one ended.
  EXPECT_FALSE(caller().firstIDcheckban || caller().secondIDcheckban);
  EXPECT_EQ(banners(), std::vector<std::string>{"admob banner"});

  // Replaces the network's behaviour in mid-run: from here on every admob request fails, ban-3
  // included.
  profile(R"({"latency":0.1,"admob":{"fill":false}})");
  caller().checkisbanner = false;  // the banner is gone; the next request starts afresh
  caller().request_admob_smartbanner();
  // Checked before any time passes: the first id is requested within the call itself, while the
  // other two follow only as each failure comes back.
  EXPECT_EQ(loads("admob", "ban-1"), 2);
  h.stepSeconds(1.0);
  EXPECT_EQ(loads("admob", "ban-2"), 2);
  EXPECT_EQ(loads("admob", "ban-3"), 2);
  // With the last id failing too, both flags stay set, unlike after the success above.
  EXPECT_TRUE(caller().firstIDcheckban && caller().secondIDcheckban);
  EXPECT_TRUE(Log::contains("HandleFailedToReceiveAd event received with message: "));
}

TEST_F(Adapters, AllFbBannersFailingWithoutAdmobBannersLeavesNoBanner) {
  profile(R"({"latency":0.1,"fb":{"fill":false}})");
  // With this switched off, the end of the fb ids is the end of the search. In the next test,
  // which leaves it alone, the same fb failure brings up an admob banner.
  AdIDs::Check_AB = false;
  start();
  h.stepSeconds(1.0);
  EXPECT_EQ(loads("fb", "fb-ban-1") + loads("fb", "fb-ban-2") + loads("fb", "fb-ban-3"), 3);
  EXPECT_EQ(loads("admob", "ban-1"), 0);
  EXPECT_TRUE(banners().empty());
  EXPECT_EQ(Log::contains("Ad viewbaver failed to load with error: No fill"), true);
}

TEST_F(Adapters, ALaterFbBannerHidesTheAdmobOne) {
  profile(R"({"latency":0.1,"fb":{"fill":false}})");
  start();
  h.stepSeconds(1.0);
  EXPECT_EQ(banners(), std::vector<std::string>{"admob banner"});
  profile(R"({"latency":0.1})");
  caller().show_smartbanner();  // the "fb" network fills now
  h.stepSeconds(1.0);
  // The list holds only the new banner, so showing it also took the admob one off the screen; the
  // two must not be visible together.
  EXPECT_EQ(banners(), std::vector<std::string>{"fb banner"});
  EXPECT_TRUE(fbBanner().is_baner_on);
}

TEST_F(Adapters, ARectangleLoadedWithNoPanelOpenWaitsForOne) {
  profile(R"({"latency":0.1})");
  start();
  // Filled in by the scene's build function, which runs when the scene is loaded and not when it
  // is added. That is why it is asserted before its first use.
  engine::GameObject* panel = nullptr;
  h.addScene("Panel", [&](engine::Scene& s) {
    panel = s.createObject("PausePanel");
    // Switched off before the component is added, so the controller first becomes active when the
    // test opens the panel.
    panel->setActive(false);
    panel->addComponent<AdmobNativeController>();
  });
  // Loaded next to the running scene, so the ads caller that start() set up stays alive and can
  // serve the panel.
  h.engine().scenes().loadAdditive("Panel");
  caller().request_admob_mediumrectangle();
  h.stepSeconds(1.0);
  ASSERT_TRUE(panel);
  EXPECT_TRUE(caller().checkisrectangle);
  EXPECT_EQ(banners(), std::vector<std::string>{"fb banner"});  // the rectangle stays hidden
  panel->setActive(true);
  h.step();
  EXPECT_EQ(banners(), (std::vector<std::string>{"fb banner", "admob rectangle"}));
  // Opening the panel used the rectangle that was already waiting; a second request would make
  // this 2.
  EXPECT_EQ(loads("admob", "rec-1"), 1);
  panel->setActive(false);
  h.step();
  EXPECT_EQ(banners(), std::vector<std::string>{"fb banner"});
}

TEST_F(Adapters, WithRuleFpAnFbPanelRectangleShowsTheIconOnly) {
  profile(R"({"latency":0.1})");
  order(4, "fp");
  start();
  h.stepSeconds(1.0);
  mediation().Check_AD_performance(0);
  engine::GameObject* icon = nullptr;
  engine::GameObject* panel = nullptr;
  h.addScene("Panel", [&](engine::Scene& s) {
    panel = s.createObject("ExitPanel");
    panel->setActive(false);
    icon = s.createObject("Adicon");
    // The icon starts hidden, so finding it active at the end proves that opening the panel showed
    // it.
    icon->setActive(false);
    panel->addComponent<Ads_BanNativeAds>()->Adicon = icon;
  });
  h.engine().scenes().loadAdditive("Panel");
  h.step();
  panel->setActive(true);
  h.stepSeconds(1.0);
  EXPECT_TRUE(icon->activeSelf());
  EXPECT_EQ(loads("fb", "fb-rec-1"), 0);
  // Neither network was asked for a rectangle, so the icon does not stand in for a failed load:
  // the rule stops the request itself.
  EXPECT_EQ(loads("admob", "rec-1"), 0);
  EXPECT_TRUE(banners().empty());
}

TEST_F(Adapters, ATwiceReportedRewardPaysOnce) {
  struct Case {
    const char* code;
    const char* ads;
  };
  // "rewards":2 makes the simulated network report the same reward twice. A video lasts 1 s and
  // closes 0.2 s later, so the 3 s run after the second request cover the whole showing.
  const Case cases[] = {
      {"fb", R"({"latency":0.1,"videoLength":1,"closeAfter":0.2,"fb":{"rewards":2}})"},
      {"admob", R"({"latency":0.1,"videoLength":1,"closeAfter":0.2,"admob":{"rewards":2}})"},
      {"unityad", R"({"latency":0.1,"videoLength":1,"closeAfter":0.2})"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    // Each case needs an engine of its own and a reset of the class-wide ad values; otherwise the
    // previous network's reward and loaded ads would carry over.
    testkit::Harness run;
    freshRun();
    placementIds();
    profile(c.ads);
    order(3, c.code);
    RewardedVideoCaller* button = nullptr;
    engine::Text* amount = nullptr;
    run.addScene("Shop", [&](engine::Scene& s) {
      engine::instantiate(adsCallerTemplate());
      amount = s.createObject("RewardAmount")->addComponent<engine::Text>();
      button = s.createObject("RewardedVideoButton")->addComponent<RewardedVideoCaller>();
      button->Rewardtext = amount;
    });
    run.load("Shop");
    if (auto* d = engine::findObjectOfType<GM_FPS_Decider>()) engine::destroyNow(d);
    run.stepSeconds(0.5);
    // For "fb" and "admob" this call only starts a load. The half second after it is longer than
    // the 0.1 s latency, so the next call finds a video to show.
    button->showvideo();  // "fb" and "admob" load a video only when asked
    run.stepSeconds(0.5);
    button->showvideo();
    run.stepSeconds(3.0);
    EXPECT_EQ(button->rewardamount, 500);
    EXPECT_EQ(amount->text, "500");
    // Counting the log line catches a second payment even if the amount were set again and not
    // added to.
    EXPECT_EQ(testkit::Harness::loggedCount("Manager Controller Give Reward."), 1);
    EXPECT_FALSE(run.engine().covered());
    // The code is a plain C string, so it is compared through std::string to match the text and
    // not the pointer.
    if (c.code == std::string("fb")) {
      EXPECT_TRUE(Log::contains("Rewarded video ad validated by server"));
      EXPECT_TRUE(Log::contains("Rewarded video ad Completed by server"));
    }
  }
}

TEST_F(Adapters, EventsOutOfOrderPayNothingAndBreakNothing) {
  profile(R"({"latency":0.1})");
  order(3, "fb");
  start();
  h.stepSeconds(1.0);
  FBEventHandler& fb = *FBEventHandler::instance;
  fb.LoadRewardedVideo();
  h.stepSeconds(0.5);
  ASSERT_TRUE(fb.is_Available_RewardVideo);
  // A reward for a video nobody has shown, and an interstitial closed before it was shown.
  fb.rewardedVideoAd->onCompleted();
  fb.interstitialAd->onClosed(false);
  h.stepSeconds(0.5);
  EXPECT_EQ(MainAdsManagerController::stats.rewards, 0);
  EXPECT_TRUE(fb.is_Available_Interest);  // the close loaded the next one
  EXPECT_FALSE(h.engine().covered());
}

TEST_F(Adapters, TheRewardedInterstitialAskedTwiceShowsThenAsksForANewOne) {
  profile(R"({"latency":0.1,"closeAfter":-1})");
  order(0, "adbrwinster");
  start();
  h.stepSeconds(1.0);
  ASSERT_TRUE(caller().checkisRewardinterstitial);
  EXPECT_EQ(loads("admob", "ri-1"), 1);
  // The first call shows the loaded ad and clears its ready flag. The second finds nothing ready,
  // logs that, and requests ri-1 again, so the count goes from 1 to 2 without a frame in between.
  caller().on_levelselection();
  h.step();
  EXPECT_EQ(onTop(), "admob rewarded interstitial");
  EXPECT_FALSE(caller().checkisRewardinterstitial);
  caller().on_levelselection();
  EXPECT_EQ(lastWalk(), "Mediation: order list 0: \"adbrwinster\" not ready.");
  EXPECT_EQ(loads("admob", "ri-1"), 2);
}

TEST_F(Adapters, EmptyPlacementIdsAreNeverRequested) {
  profile(R"({"latency":0.1})");
  // Two of the fb interstitial ids and the first admob one are emptied, so each chain has to skip
  // ahead to its next usable id: fb-int-3 and int-2.
  AdIDs::FB_InterId.clear();
  AdIDs::FB_2InterId.clear();
  AdIDs::AdmobInter.clear();
  start();
  h.stepSeconds(1.0);
  // The right side is at least 1, since fb-int-3 is loaded once, so an empty id passed to loads()
  // gives a total over the fb requests. The two named ids must account for all of it.
  EXPECT_EQ(loads("fb", ""), loads("fb", "fb-int-3") + loads("fb", "fb-ban-1"));  // nothing with an empty id
  EXPECT_EQ(loads("fb", "fb-int-3"), 1);
  EXPECT_EQ(loads("admob", "int-2"), 1);
  EXPECT_TRUE(caller().checkisinterstitial);
  EXPECT_TRUE(FBEventHandler::instance->is_Available_Interest);
}

}  // namespace
}  // namespace adstest
