// The frame-rate decider over several runs of the game on one device: the first run's
// measurement is kept, reported once, and decides the rule of later runs that are not slower
// than the lowest band.

#include <gtest/gtest.h>

#include <cmath>

#include "MediationFixture.h"
#include "engine/platform/Settings.h"

namespace adstest {
namespace {

class FpsDecider : public MediationFixture {
 protected:
  struct Run {
    int measured;
    int stored;
    bool adsOff;
  };
  /// One run of the game at `fps` frames a second with the built-in rules and thresholds.
  Run run(int fps) {
    testkit::Harness device(1.0 / fps);
    freshRun();
    placementIds();
    AdIDs::Check_Firebase = true;
    order(4, "all,all,ap");
    order(5, "12,22,27");
    device.addScene("Menu", [](engine::Scene&) { engine::instantiate(adsCallerTemplate()); });
    device.load("Menu");
    device.stepSeconds(11.0);
    return {GM_FPS_Decider::record.measured, engine::Settings::getInt("GM_FPS_D"), AdIDs::Ads_Off};
  }
};

TEST_F(FpsDecider, TheFirstRunDecidesLaterOnesUnlessTheyAreSlowerThanTheLowestBand) {
  profile(R"({"fill":false})");
  const Run first = run(25);
  EXPECT_EQ(first.measured, 25);
  EXPECT_EQ(first.stored, 25);
  EXPECT_TRUE(first.adsOff);  // the rule "all" of the band from 22 to 27
  EXPECT_EQ(sdk::analytics::loggedEvents(), std::vector<std::string>{"APPQUIT_SM"});
  EXPECT_TRUE(engine::Log::contains("average_val25"));

  const Run faster = run(40);
  EXPECT_EQ(faster.measured, 40);
  EXPECT_EQ(faster.stored, 25);
  EXPECT_TRUE(faster.adsOff);
  EXPECT_TRUE(sdk::analytics::loggedEvents().empty()) << "reported once, on the first measurement";

  const Run slower = run(10);
  EXPECT_EQ(slower.measured, 10);
  EXPECT_FALSE(slower.adsOff);
}

TEST_F(FpsDecider, BandsAndThresholds) {
  profile(R"({})");
  start();
  order(5, "12,22,27");
  // Entries 3 and 4 are missing: 18, after a line in the log.
  EXPECT_EQ(mediation().get_FPSValue(0), 12);
  EXPECT_EQ(mediation().get_FPSValue(4), 18);
  EXPECT_TRUE(engine::Log::contains("ex-Input string was not in a correct format."));
  order(5, " 7 ,x,+30");
  EXPECT_EQ(mediation().get_FPSValue(0), 7);
  EXPECT_EQ(mediation().get_FPSValue(1), 18);
  EXPECT_EQ(mediation().get_FPSValue(2), 30);
}

}  // namespace
}  // namespace adstest
