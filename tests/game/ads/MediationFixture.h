#pragma once
// A headless run of the advertising runtime: the ad caller made from its template in a
// scene (the frame-rate decider taken off unless a test wants it), the placement ids and
// order lists a test sets, and the network stand-ins driven by the device profile.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/Template.h"
#include "engine/platform/DeviceProfile.h"
#include "engine/platform/Paths.h"
#include "game/ads/AdIDs.h"
#include "game/ads/Adscaller.h"
#include "game/ads/AdsTemplates.h"
#include "game/ads/FBEventHandler.h"
#include "game/ads/FB_BannerEventHandler.h"
#include "game/ads/GM_FPS_Decider.h"
#include "game/ads/MainAdsManagerController.h"
#include "game/ads/ReaderXMLController.h"
#include "sdk/adsim/AdSim.h"
#include "sdk/analytics/AnalyticsClient.h"
#include "tests/testkit/Harness.h"

namespace adstest {

/// Puts the class-wide advertising state back to a fresh run's.
inline void freshRun() {
  AdIDs::reset();
  ReaderXMLController::resetClassState();
  MainAdsManagerController::resetClassState();
  GM_FPS_Decider::record = FpsDeciderRecord{};
  sdk::analytics::resetForTests();
}

/// Sets every placement id a test may ask for: "<kind>-1" .. "<kind>-3".
inline void placementIds() {
  const std::pair<std::string*, const char*> ids[] = {
      {&AdIDs::Admobbanner, "ban-1"},      {&AdIDs::Admobbanner2, "ban-2"},      {&AdIDs::Admobbanner3, "ban-3"},
      {&AdIDs::AdmobRec, "rec-1"},         {&AdIDs::AdmobRec2, "rec-2"},         {&AdIDs::AdmobRec3, "rec-3"},
      {&AdIDs::AdmobInter, "int-1"},       {&AdIDs::AdmobInter2, "int-2"},       {&AdIDs::AdmobInter3, "int-3"},
      {&AdIDs::AdmobInterReward, "ri-1"},  {&AdIDs::AdmobInterReward2, "ri-2"},  {&AdIDs::AdmobInterReward3, "ri-3"},
      {&AdIDs::AdmobVideo, "vid"},         {&AdIDs::UnityId, "1000001"},         {&AdIDs::FB_VideoId, "fb-vid"},
      {&AdIDs::FB_InterId, "fb-int-1"},    {&AdIDs::FB_2InterId, "fb-int-2"},    {&AdIDs::FB_3InterId, "fb-int-3"},
      {&AdIDs::FB_BannerId, "fb-ban-1"},   {&AdIDs::FB_2BannerId, "fb-ban-2"},   {&AdIDs::FB_3BannerId, "fb-ban-3"},
      {&AdIDs::FB_BannerRecId, "fb-rec-1"}, {&AdIDs::FB_2BannerRecId, "fb-rec-2"}, {&AdIDs::FB_3BannerRecId, "fb-rec-3"},
  };
  for (const auto& [field, value] : ids) *field = value;
}

/// Replaces order list `list` by the comma-separated entries of `text`, as the reader stores it.
inline void order(int list, const std::string& text) {
  ReaderXMLController reader;
  reader.add_adorderHandler(list, text);
}

class MediationFixture : public ::testing::Test {
 protected:
  explicit MediationFixture(double step = 1.0 / 60.0) : h(step) {}

  testkit::Harness h;
  std::filesystem::path data;
  int promotionLoads = 0;
  bool withDecider = false;

  void SetUp() override {
    freshRun();
    engine::DeviceProfile::reset();
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    data = std::filesystem::temp_directory_path() /
           ("shardshot-mediation-" + std::string(info->name()) + "-" + std::to_string(::getpid()));
    std::filesystem::remove_all(data);
    std::filesystem::create_directories(data);
    engine::Paths::setDataDir(data.string());
    placementIds();
  }
  void TearDown() override {
    engine::DeviceProfile::reset();
    freshRun();
    engine::Paths::setDataDir("");
    std::filesystem::remove_all(data);
  }

  /// The device: the phone platform, ad networks as `ads` (the profile's section) says.
  void profile(const std::string& ads, bool mobile = true) {
    ASSERT_TRUE(engine::DeviceProfile::loadText(std::string("{\"mobile\":") + (mobile ? "true" : "false") +
                                                ",\"ads\":" + ads + "}"));
  }

  /// Makes the ad caller in a scene and runs its start; returns it.
  Adscaller& start() {
    h.addScene("FullScrenInstertitial", [this](engine::Scene&) { ++promotionLoads; });
    h.addScene("Menu", [](engine::Scene&) { engine::instantiate(adsCallerTemplate()); });
    h.load("Menu");
    if (!withDecider)
      if (auto* d = engine::findObjectOfType<GM_FPS_Decider>()) engine::destroyNow(d);
    h.step();
    EXPECT_TRUE(Adscaller::instance);
    return *Adscaller::instance;
  }

  Adscaller& caller() { return *Adscaller::instance; }
  MainAdsManagerController& mediation() { return *MainAdsManagerController::instance; }
  FB_BannerEventHandler& fbBanner() { return *FB_BannerEventHandler::instance; }
  static sdk::adsim::AdSimNetwork& net() { return sdk::adsim::network(); }
  static int loads(const char* network, const char* id = "") { return net().loadsAsked(network, id); }
  /// The full-screen ad on top: "network format", or "" when none is up.
  static std::string onTop() {
    const auto shown = net().shownFullScreen();
    return shown ? shown->network + " " + sdk::adsim::formatName(shown->format) : std::string();
  }
  /// The banners and rectangles on screen, "network format" each, in drawing order.
  static std::vector<std::string> banners() {
    std::vector<std::string> out;
    for (const sdk::adsim::Ad* ad : net().onScreen())
      if (ad->format() == sdk::adsim::Format::Banner || ad->format() == sdk::adsim::Format::Rectangle)
        out.push_back(ad->network() + " " + sdk::adsim::formatName(ad->format()));
    return out;
  }
  /// The last walk line of the log ("" when none).
  static std::string lastWalk() {
    const auto& lines = engine::Log::lines();
    for (auto it = lines.rbegin(); it != lines.rend(); ++it)
      if (it->rfind("Mediation: ", 0) == 0) return *it;
    return {};
  }
};

}  // namespace adstest
