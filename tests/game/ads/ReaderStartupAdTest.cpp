// The start-up "fb" interstitial: scheduled 1.5 s of game time after the local document,
// three placement ids tried in turn, dropped when the reader is gone by then.

#include <gtest/gtest.h>

#include <atomic>

#include "ReaderFixture.h"
#include "sdk/fb/FbAds.h"

namespace adstest {
namespace {

class ReaderStartupAd : public ReaderFixture {
 protected:
  std::atomic<bool> release{false};
  ~ReaderStartupAd() override { release = true; }

  // The account document is answered only once released, so the reader lives on meanwhile.
  void holdAccountDocument() {
    const std::string body = encrypt(doc(""));
    server.handle("/Account.xml", [this, body](httplib::Response& res) {
      for (int i = 0; i < 5000 && !release; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
      res.set_content(body, "text/plain");
    });
  }
  void start(const std::string& fbProfile) {
    profile(true, true, ",\"ads\":{\"fb\":" + fbProfile + "}");
    writeLocal(doc(locations() + "FbInter_ID=\"fb-1\" FbInterN_ID=\"fb-2\" FbInterN2_ID=\"fb-3\""));
    serve("/Game.xml", doc(""));
    holdAccountDocument();
    startReader();
    ASSERT_TRUE(stepUntil([] { return Log::contains("localcomplete"); }));
  }
  static std::vector<std::string> adLines() {
    std::vector<std::string> out;
    for (const auto& l : Log::lines())
      if (l.rfind("Interstitial ad", 0) == 0) out.push_back(l);
    return out;
  }
};

TEST_F(ReaderStartupAd, TriesTheNextPlacementIdThenShowsTheAd) {
  start(R"({"failIds":["fb-1"],"latency":0.1,"closeAfter":0.5})");
  h.stepSeconds(1.4);
  EXPECT_TRUE(adLines().empty());  // not before 1.5 s of game time
  h.stepSeconds(2.0);
  const std::vector<std::string> expected = {"Interstitial ad fb failed to load with error: No fill",
                                             "Interstitial ad fb loaded.", "Interstitial ad did close."};
  EXPECT_EQ(adLines(), expected);
  ASSERT_TRUE(ReaderXMLController::instance);
  EXPECT_TRUE(ReaderXMLController::instance->firstIDcheck);
  EXPECT_FALSE(ReaderXMLController::instance->secondIDcheck);
  EXPECT_FALSE(ReaderXMLController::instance->interstitialAd);  // disposed on close
}

TEST_F(ReaderStartupAd, GivesUpAfterThreeRequests) {
  start(R"({"failIds":["fb-1","fb-2","fb-3"],"latency":0.1,"error":"Network error"})");
  h.stepSeconds(5.0);
  const std::vector<std::string> expected(3, "Interstitial ad fb failed to load with error: Network error");
  EXPECT_EQ(adLines(), expected);
  EXPECT_EQ(sdk::adsim::network().pending("fb"), 0u);
}

TEST_F(ReaderStartupAd, IsDroppedWhenTheReaderIsGoneFirst) {
  start(R"({"latency":0.1})");
  const double since = engine::Time::time();
  release = true;
  // Frames of no game time while the server answers: however slow the machine, the reader
  // is gone before the 1.5 s of game time after which the start-up ad would show.
  for (int i = 0; i < 2000 && ReaderXMLController::instance; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    h.engine().runFrame(0.0);
  }
  ASSERT_FALSE(ReaderXMLController::instance);
  EXPECT_EQ(engine::Time::time(), since);
  h.stepSeconds(5.0);
  EXPECT_TRUE(adLines().empty());
  EXPECT_EQ(adsCallerCopies, 1);
}

}  // namespace
}  // namespace adstest
