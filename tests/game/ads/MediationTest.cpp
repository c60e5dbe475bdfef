// The mediation's walks over the order lists, the placements of the ad caller and the
// performance rules, driven through the network stand-ins.

#include <gtest/gtest.h>

#include "MediationFixture.h"

namespace adstest {
namespace {

using engine::Log;

// The decider flag stays at its default here, so start() removes the frame-rate decider before the
// first frame and no measured rule can interfere with the walks.
class Mediation : public MediationFixture {};

TEST_F(Mediation, TheInGameListAsksEachNetworkUntilOneIsReady) {
  // Of the three networks in the list, only admob may fill, so the walk has to pass fb and unityad
  // before it can show anything.
  profile(R"({"latency":0.1,"closeAfter":-1,"fb":{"fill":false},"unityad":{"fill":false}})");
  order(1, "fb,unityad,admob");
  start();
  h.stepSeconds(1.0);
  ASSERT_TRUE(caller().checkisinterstitial);
  // Counted after the start-up loads have settled, so the difference checked below is only what
  // the walk itself asked for.
  const int fbLoads = loads("fb");
  caller().on_fail_sucess_commercial_AD();
  EXPECT_EQ(lastWalk(), "Mediation: order list 1: \"fb\" not ready, \"unityad\" not ready, \"admob\" shown.");
  EXPECT_EQ(loads("fb"), fbLoads + 1);  // asked to load for the next time
  h.step();
  EXPECT_EQ(onTop(), "admob interstitial");
  EXPECT_EQ(promotionLoads, 0);
}

TEST_F(Mediation, UnknownCodesAreSkippedToTheOwnPromotion) {
  profile(R"({"fill":false})");
  order(0, "unity,adcolony");
  start();
  h.stepSeconds(1.0);
  AdIDs::is_ParsingDone = true;
  // No promotion picture yet: nothing shows and the placement returns.
  caller().on_levelselection();
  h.step();
  EXPECT_EQ(promotionLoads, 0);
  AdIDs::fullinters_firstload = true;
  // Taken just before the second placement: an equal sum afterwards proves that codes without a
  // network cause no load request at all.
  const int asked = loads("admob") + loads("fb") + loads("unityad");
  caller().on_levelselection();
  h.step();
  EXPECT_EQ(lastWalk(), "Mediation: order list 0: \"unity\" not ready, \"adcolony\" not ready.");
  EXPECT_EQ(loads("admob") + loads("fb") + loads("unityad"), asked);
  EXPECT_EQ(promotionLoads, 1);
}

TEST_F(Mediation, PausesCycleThroughThreeListsAndASuppressedPauseDoesNotCount) {
  profile(R"({"fill":false})");
  // Each list holds one code of its own that no network answers to, so the logged walk line tells
  // which list a pause used.
  for (int list = 0; list < 3; ++list) order(list, "code" + std::to_string(list));
  start();
  std::vector<std::string> walks;
  auto pause = [&] {
    // lastWalk() searches the whole log backwards and would return an older walk for a suppressed
    // pause; comparing the line count first turns that case into "none".
    const std::size_t before = Log::lines().size();
    caller().on_pause_AD();
    walks.push_back(Log::lines().size() > before ? lastWalk() : "none");
  };
  // Four pauses use lists 0, 1, 2 and 0 again. The suppressed fifth leaves the turn where it was,
  // so the sixth takes list 1 and not list 2.
  pause(), pause(), pause(), pause();
  AdIDs::checkFull_Pause = true;
  pause();
  AdIDs::checkFull_Pause = false;
  pause();
  const std::vector<std::string> expected = {
      "Mediation: order list 0: \"code0\" not ready.", "Mediation: order list 1: \"code1\" not ready.",
      "Mediation: order list 2: \"code2\" not ready.", "Mediation: order list 0: \"code0\" not ready.",
      "none", "Mediation: order list 1: \"code1\" not ready."};
  EXPECT_EQ(walks, expected);
}

TEST_F(Mediation, ASuppressedPlacementShowsNothingNotEvenTheOwnPromotion) {
  profile(R"({"fill":false})");
  // The placements tested here draw on lists 0 to 2, so the promotion code goes into all three and
  // whichever list is walked would open the promotion scene.
  for (int list = 0; list < 3; ++list) order(list, "myinster");
  start();
  AdIDs::is_ParsingDone = AdIDs::fullinters_firstload = true;
  struct Case {
    const char* name;
    bool* suppress;
    void (Adscaller::*placement)();
  };
  const Case cases[] = {
      {"exit", &AdIDs::checkFull_Exit, &Adscaller::on_exit_AD},
      {"pause", &AdIDs::checkFull_Pause, &Adscaller::on_pause_AD},
      {"level selection", &AdIDs::checkFull_LevelMain, &Adscaller::on_levelselection},
      {"result dialogs", &AdIDs::checkFull_SuccessFail, &Adscaller::on_fail_sucess_commercial_AD},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    *c.suppress = true;
    (caller().*c.placement)();
    h.step();
    EXPECT_EQ(promotionLoads, 0);
    *c.suppress = false;
  }
  // The suppress flag is looked at before the list: none of the four placements began a walk.
  EXPECT_EQ(MainAdsManagerController::stats.walks, 0);
  // The counter-check: with its flag cleared the same exit placement does load the promotion, so
  // the zeros above come from the flags and not from a setup that could show nothing.
  caller().on_exit_AD();
  h.step();
  EXPECT_EQ(promotionLoads, 1);
}

TEST_F(Mediation, NothingIsAskedOffThePhonePlatformOrWithAdsOff) {
  // The second argument makes the device no phone. Placement ids and an order list are still set,
  // so a missing configuration is not what keeps the networks silent.
  profile(R"({})", false);
  order(0, "admob");
  start();
  h.stepSeconds(1.0);
  caller().on_levelselection();
  caller().show_smartbanner();
  h.stepSeconds(1.0);
  EXPECT_EQ(MainAdsManagerController::stats.walks, 0);
  EXPECT_TRUE(banners().empty());
  EXPECT_EQ(onTop(), "");
}

TEST_F(Mediation, PerformanceRulesSwitchBannerNetworksOrEverythingOff) {
  struct Case {
    const char* rule;
    bool checkAB, checkFB, adsOff;
    std::vector<std::string> bannersAfterwards;  // after a later banner request
  };
  const std::vector<Case> cases = {
      {"fp", false, false, false, {}},
      {"fb", true, false, false, {"admob banner"}},
      {"all", true, true, true, {}},
      {"no", true, true, false, {"fb banner"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rule);
    // Every rule gets its own engine run and class-wide state, because a rule changes static
    // switches that would carry over into the next case.
    testkit::Harness run;
    freshRun();
    placementIds();
    profile(R"({"latency":0.1})");
    // The list has a single entry, which Check_AD_performance(0) picks by its index below.
    order(4, c.rule);
    run.addScene("Menu", [](engine::Scene&) { engine::instantiate(adsCallerTemplate()); });
    run.load("Menu");
    // Removed before the first frame, so the explicit call below is the only one to apply a rule.
    if (auto* d = engine::findObjectOfType<GM_FPS_Decider>()) engine::destroyNow(d);
    run.stepSeconds(1.0);
    ASSERT_EQ(banners(), std::vector<std::string>{"fb banner"});  // the start-up banner
    MainAdsManagerController::instance->Check_AD_performance(0);
    run.step();
    EXPECT_EQ(AdIDs::Check_AB, c.checkAB);
    EXPECT_EQ(AdIDs::Check_FB, c.checkFB);
    EXPECT_EQ(AdIDs::Ads_Off, c.adsOff);
    // Only "no" leaves the start-up banner alone; the other three rules must have taken it down
    // within one frame.
    if (c.rule != std::string("no")) {
      EXPECT_TRUE(banners().empty());
    }
    // Asking again shows which network is left. After "fb", Check_FB is false and Check_AB still
    // true, so the new banner comes from admob; after "fp" and "all" there is none.
    Adscaller::instance->show_smartbanner();
    run.stepSeconds(1.0);
    EXPECT_EQ(banners(), c.bannersAfterwards);
  }
}

TEST_F(Mediation, BadOrderListsEndTheWalkAsTheyShould) {
  profile(R"({"latency":0.1,"closeAfter":-1,"fb":{"fill":false}})");
  // Splits into six entries: an empty one, fb with a leading blank, fb twice, another empty one
  // and admob.
  order(1, ", fb,fb,fb,,admob");
  start();
  h.stepSeconds(1.0);
  caller().on_fail_sucess_commercial_AD();
  // Empty entries and blanks are codes nobody knows; a repeated code is asked again.
  EXPECT_EQ(lastWalk(), "Mediation: order list 1: \"\" not ready, \" fb\" not ready, \"fb\" not ready, \"fb\" not ready, "
                        "\"\" not ready, \"admob\" shown.");
  h.step();
  EXPECT_EQ(onTop(), "admob interstitial");

  // A thousand entries of a network that fails everything: the walk ends, once.
  std::string many;
  for (int i = 0; i < 1000; ++i) many += i ? ",fb" : "fb";
  // List 2 is the one the exit placement walks.
  order(2, many);
  const int walks = MainAdsManagerController::stats.walks;
  caller().on_exit_AD();
  EXPECT_EQ(MainAdsManagerController::stats.walks, walks + 1);
  EXPECT_NE(lastWalk().find("(1000 tried)"), std::string::npos);
}

TEST_F(Mediation, AnAdapterGoneBeforeItsEventsHearsNothing) {
  profile(R"({"latency":0.5})");
  start();
  engine::GameObject* object = &caller().gameObject();
  engine::destroy(object);
  // One frame carries out the destruction. The loads asked for at start take half a second, so
  // their answers are still on the way at this point.
  h.step();
  EXPECT_FALSE(Adscaller::instance);
  h.stepSeconds(1.0);
  EXPECT_FALSE(Log::contains("HandleInterstitialLoaded admob event received."));
  EXPECT_FALSE(Log::contains("Interstitial ad fb loaded."));
  EXPECT_FALSE(Log::contains("ex-"));
  // Nothing is left in the queue, so the silence in the log means that the events came due without
  // a listener, not that they are still waiting.
  EXPECT_EQ(net().pending(), 0u);
}

}  // namespace
}  // namespace adstest
