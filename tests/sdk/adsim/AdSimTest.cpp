// The ad-network stand-ins, driven headless: how the profile makes a network answer, when
// events arrive, and what a full-screen ad does to the game under it.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/DeviceProfile.h"
#include "engine/ui/Overlay.h"
#include "sdk/adsim/AdSim.h"
#include "sdk/admob/AdmobAds.h"
#include "sdk/fb/FbAds.h"
#include "sdk/unityads/UnityAds.h"
#include "tests/testkit/Harness.h"

namespace {

using sdk::adsim::Ad;
using sdk::adsim::Format;

/// Counts its per-frame calls: the game under a covering ad must not get any.
class Ticker : public engine::Component {
 public:
  int updates = 0;
  void onUpdate() override { ++updates; }
};

struct Events {
  std::vector<std::string> seen;
  void attach(Ad& ad) {
    ad.onLoaded = [this] { seen.push_back("loaded"); };
    ad.onFailedToLoad = [this](const std::string& e) { seen.push_back("failed:" + e); };
    ad.onFailedToShow = [this](const std::string& e) { seen.push_back("show failed:" + e); };
    ad.onImpression = [this] { seen.push_back("impression"); };
    ad.onRewarded = [this](int i, int n) { seen.push_back("reward " + std::to_string(i) + "/" + std::to_string(n)); };
    ad.onClosed = [this](bool done) { seen.push_back(done ? "closed completed" : "closed"); };
  }
};

class AdSim : public ::testing::Test {
 protected:
  testkit::Harness h;
  void SetUp() override { engine::DeviceProfile::reset(); }
  void TearDown() override { engine::DeviceProfile::reset(); }
  void profile(const std::string& ads) { ASSERT_TRUE(engine::DeviceProfile::loadText("{\"ads\":" + ads + "}")); }
};

TEST_F(AdSim, LoadsAnswerAsTheProfileSays) {
  struct Case {
    const char* name;
    const char* ads;
    const char* id;
    int loads;
    std::vector<std::string> expected;
  };
  const std::vector<Case> cases = {
      {"fills", R"({"fb":{"latency":0.2}})", "p1", 1, {"loaded"}},
      {"fails with its error", R"({"fb":{"fill":false,"error":"No fill here"}})", "p1", 1, {"failed:No fill here"}},
      {"fails the first two", R"({"fb":{"failFirst":2}})", "p1", 3, {"failed:No fill", "failed:No fill", "loaded"}},
      {"a failing id", R"({"fb":{"failIds":["p1"]}})", "p1", 1, {"failed:No fill"}},
      {"per placement", R"({"fill":false,"fb":{"placements":{"p1":{"fill":true}}}})", "p1", 1, {"loaded"}},
      {"network-wide default", R"({"fill":false})", "p1", 1, {"failed:No fill"}},
      {"never answers", R"({"fb":{"answers":false}})", "p1", 1, {}},
      {"an empty id", R"({})", "", 1, {"failed:Invalid placement id"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testkit::Harness run;  // a fresh run: loads are counted per run
    profile(c.ads);
    Events e;
    sdk::fb::Interstitial ad(c.id);
    e.attach(ad);
    for (int i = 0; i < c.loads; ++i) {
      ad.load();
      EXPECT_TRUE(e.seen.size() == static_cast<std::size_t>(i)) << "an event came inside the call";
      run.stepSeconds(0.5);
    }
    EXPECT_EQ(e.seen, c.expected);
  }
}

TEST_F(AdSim, OffThePhoneEveryLoadFailsAndNothingShows) {
  ASSERT_TRUE(engine::DeviceProfile::loadText(R"({"mobile": false})"));
  Events e;
  sdk::fb::Interstitial ad("p1");
  e.attach(ad);
  ad.load();
  h.stepSeconds(0.5);
  EXPECT_EQ(e.seen, std::vector<std::string>{"failed:Ads are not available on this platform"});
  EXPECT_FALSE(ad.show());
}

TEST_F(AdSim, EventsComeAfterTheLatencyAndNeverForAGoneAd) {
  profile(R"({"admob":{"latency":1.0}})");
  Events e;
  auto ad = std::make_shared<sdk::admob::InterstitialAd>("unit");
  e.attach(*ad);
  ad->loadAd();
  h.stepSeconds(0.9);
  EXPECT_TRUE(e.seen.empty());
  h.stepSeconds(0.2);
  EXPECT_EQ(e.seen, std::vector<std::string>{"loaded"});

  // Disposed before its answer, or its registered object destroyed: nothing arrives.
  Events gone;
  auto second = std::make_shared<sdk::fb::Interstitial>("p");
  gone.attach(*second);
  h.addScene("Owner", [](engine::Scene& s) { s.createObject("Owner"); });
  h.load("Owner");
  engine::GameObject* owner = engine::GameObject::find("Owner");
  ASSERT_TRUE(owner);
  second->registerWith(*owner);
  second->load();
  engine::destroy(owner);
  sdk::fb::Interstitial third("q");
  gone.attach(third);
  third.load();
  third.dispose();
  h.stepSeconds(1.0);
  EXPECT_TRUE(gone.seen.empty());
}

TEST_F(AdSim, AFullScreenAdHoldsTheGameUntilItCloses) {
  profile(R"({"fb":{"latency":0,"closeDelay":1.0,"closeAfter":-1}})");
  auto& audio = h.engine().system<engine::AudioSystem>();
  Ticker* ticker = nullptr;
  h.addScene("Game", [&](engine::Scene& s) { ticker = s.createObject("Ticker")->addComponent<Ticker>(); });
  h.load("Game");
  Events e;
  sdk::fb::Interstitial ad("p");
  e.attach(ad);
  ad.load();
  h.step(3);
  ASSERT_TRUE(ad.isLoaded());
  ASSERT_TRUE(ad.show());
  h.step();
  const double gameTime = engine::Time::time();
  const int updates = ticker->updates;
  h.stepSeconds(3.0);
  EXPECT_TRUE(h.engine().covered());
  EXPECT_DOUBLE_EQ(engine::Time::time(), gameTime);
  EXPECT_EQ(ticker->updates, updates);
  EXPECT_TRUE(audio.nullBackend()->held());

  // The ad is drawn over everything, naming its network and placement.
  bool named = false;
  for (const auto& c : engine::Overlay::topmostCommands()) named = named || c.text.find("fb interstitial \xC2\xB7 p") != std::string::npos;
  EXPECT_TRUE(named);

  // The back key closes it once its close control shows; the game runs on the frame after.
  h.key(engine::Key::Escape, true);
  h.step();
  h.key(engine::Key::Escape, false);
  h.step(2);
  EXPECT_FALSE(h.engine().covered());
  EXPECT_FALSE(audio.nullBackend()->held());
  EXPECT_GT(engine::Time::time(), gameTime);
  EXPECT_GT(ticker->updates, updates);
  EXPECT_EQ(e.seen, (std::vector<std::string>{"loaded", "impression", "closed"}));
}

TEST_F(AdSim, TheCloseControlWaitsItsDelayAndATapOnItCloses) {
  profile(R"({"admob":{"latency":0,"closeDelay":2.0,"closeAfter":-1}})");
  sdk::admob::InterstitialAd ad("unit");
  ad.loadAd();
  h.step(2);
  ASSERT_TRUE(ad.show());
  h.step();
  EXPECT_FALSE(sdk::adsim::network().pressClose());
  h.key(engine::Key::Escape, true);
  h.step(2);
  h.key(engine::Key::Escape, false);
  EXPECT_TRUE(h.engine().covered()) << "the back key closed it before its close control showed";
  h.stepSeconds(2.0);
  const engine::Rect close = engine::Overlay::toScreen(sdk::adsim::network().closeControl());
  ASSERT_GT(close.width, 0);
  h.tap(close.center().x, close.center().y);
  h.step();
  EXPECT_FALSE(h.engine().covered());
}

TEST_F(AdSim, ARewardedVideoPaysAtItsEndAsOftenAsTheNetworkReports) {
  profile(R"({"fb":{"latency":0,"videoLength":2,"closeAfter":0.5,"rewards":2}})");
  sdk::fb::RewardedVideo ad("v");
  std::vector<std::string> seen;
  ad.onServerValidated = [&] { seen.push_back("validated"); };
  ad.onCompleted = [&] { seen.push_back("completed"); };
  ad.onClosed = [&](bool done) { seen.push_back(done ? "closed completed" : "closed"); };
  ad.load();
  h.step(2);
  ASSERT_TRUE(ad.show());
  h.stepSeconds(1.5);
  EXPECT_TRUE(seen.empty());
  h.stepSeconds(1.5);
  EXPECT_EQ(seen, (std::vector<std::string>{"validated", "completed", "closed completed"}));
  EXPECT_FALSE(h.engine().covered());
}

TEST_F(AdSim, ADisposedFullScreenAdStaysUpUntilClosedAndTellsNobody) {
  // The "admob" adapter asks for the next interstitial while one is on screen.
  profile(R"({"admob":{"latency":0,"closeAfter":1}})");
  Events e;
  auto ad = std::make_unique<sdk::admob::InterstitialAd>("unit");
  e.attach(*ad);
  ad->loadAd();
  h.step(2);
  ASSERT_TRUE(ad->show());
  ad.reset();
  h.stepSeconds(0.5);
  EXPECT_TRUE(h.engine().covered());
  EXPECT_TRUE(sdk::adsim::network().shownFullScreen());
  h.stepSeconds(1.0);
  EXPECT_FALSE(h.engine().covered());
  EXPECT_EQ(e.seen, std::vector<std::string>{"loaded"});
}

TEST_F(AdSim, ShowingWhatIsNotLoadedFailsAFrameLater) {
  profile(R"({"unityad":{"latency":0}})");
  Events e;
  sdk::fb::Interstitial ad("p");
  e.attach(ad);
  EXPECT_FALSE(ad.show());
  EXPECT_TRUE(e.seen.empty());
  h.step(2);
  EXPECT_EQ(e.seen, std::vector<std::string>{"show failed:The ad is not ready to be shown"});

  // The "unityad" network loads its placements itself once initialised.
  EXPECT_FALSE(sdk::unityads::isReady("video"));
  sdk::unityads::initialize("1000001", true);
  h.step(2);
  EXPECT_TRUE(sdk::unityads::isReady("video"));
  EXPECT_TRUE(sdk::unityads::isReady("rewardedVideo"));
}

TEST_F(AdSim, TheShippedProfilesReadCleanly) {
  const char* src = std::getenv("SHARDSHOT_SOURCE_DIR");
  ASSERT_TRUE(src);
  int read = 0;
  for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(src) / "assets" / "profiles")) {
    if (entry.path().extension() != ".json") continue;
    SCOPED_TRACE(entry.path().string());
    engine::Log::clear();
    ASSERT_TRUE(engine::DeviceProfile::loadFile(entry.path().string()));
    for (const char* network : {"admob", "fb", "unityad"}) (void)sdk::adsim::behaviour(network, "any");
    EXPECT_TRUE(engine::Log::problems().empty());
    ++read;
  }
  EXPECT_EQ(read, 5);  // the four ad profiles and the one without advertising
}

TEST_F(AdSim, ABadlyTypedProfileEntryLogsOnceAndKeepsItsDefault) {
  profile(R"({"fb":{"latency":"soon","fill":3,"placements":[]}, "admob": 7})");
  for (int i = 0; i < 5; ++i) (void)sdk::adsim::behaviour("fb", std::to_string(i));
  EXPECT_EQ(testkit::Harness::loggedCount("ads.fb.latency"), 1);
  EXPECT_EQ(testkit::Harness::loggedCount("ads.fb.fill"), 1);
  const auto b = sdk::adsim::behaviour("fb", "x");
  EXPECT_DOUBLE_EQ(b.latency, 0.1);
  EXPECT_TRUE(b.fill);
  (void)sdk::adsim::behaviour("admob", "x");
  EXPECT_TRUE(testkit::Harness::logged("ads.admob is not an object"));
  // A latency out of range is kept sane instead of stalling or flooding the loop.
  profile(R"({"fb":{"latency":-5,"rewards":1000}})");
  EXPECT_DOUBLE_EQ(sdk::adsim::behaviour("fb", "x").latency, 0.0);
  EXPECT_EQ(sdk::adsim::behaviour("fb", "x").rewards, 10);
}

}  // namespace
