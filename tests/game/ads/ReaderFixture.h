#pragma once
// A headless run of the configuration reader: a temporary assets folder with the local
// document, a loopback server for the account and game documents, the templates the reader
// copies, and a stand-in for the start-up screen that the last stage calls.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "engine/core/Engine.h"
#include "engine/core/Template.h"
#include "engine/platform/DeviceProfile.h"
#include "engine/platform/Paths.h"
#include "game/ads/AdBuildSettings.h"
#include "game/ads/AdIDs.h"
#include "game/ads/ReaderXMLController.h"
#include "game/ads/StringCipher.h"
#include "tests/testkit/Harness.h"
#include "tests/testkit/LoopbackServer.h"

namespace adstest {

using engine::Log;

/// Answers the reader's call on the object tagged "Player".
class StartScreenStub : public engine::Component {
 public:
  int calls = 0;
  void On_NativeBanRun() { ++calls; }
  const engine::MethodTable& methods() const override {
    static const auto table = engine::MethodTable::of<StartScreenStub>(
        "StartScreenStub", [](auto& t) { t.call("On_NativeBanRun", &StartScreenStub::On_NativeBanRun); });
    return table;
  }
};

/// One ADDIDs element with these attributes, in a root of any name.
inline std::string doc(const std::string& attributes) {
  return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Config><ADDIDs " + attributes + "/></Config>";
}

inline std::string encrypt(const std::string& plain) {
  return EncryptStringSample::StringCipher::Encrypt(plain, AdBuildSettings::passPhrase());
}

class ReaderFixture : public ::testing::Test {
 protected:
  testkit::Harness h;
  testkit::LoopbackServer server;
  std::filesystem::path assets;
  int adsCallerCopies = 0;
  int iconLoaderCopies = 0;
  engine::TemplateRef adsCaller = engine::Template::make("AdsCaller", [this](engine::GameObject&) { ++adsCallerCopies; });
  engine::TemplateRef iconLoader = engine::Template::make("AdIcon_Loader", [this](engine::GameObject&) { ++iconLoaderCopies; });
  StartScreenStub* startScreen = nullptr;
  bool withStartScreen = true;

  void SetUp() override {
    AdIDs::reset();
    ReaderXMLController::resetClassState();
    engine::DeviceProfile::reset();
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    assets = std::filesystem::temp_directory_path() /
             ("shardshot-ads-" + std::string(info->test_suite_name()) + "-" + info->name() + "-" +
              std::to_string(::getpid()));
    std::filesystem::create_directories(assets);
    engine::Paths::setAssetsDir(assets.string());
  }
  void TearDown() override {
    engine::Paths::setAssetsDir("");
    engine::DeviceProfile::reset();
    std::filesystem::remove_all(assets);
    AdIDs::reset();
    ReaderXMLController::resetClassState();
  }

  void profile(bool mobile, bool online, const std::string& extra = "") {
    ASSERT_TRUE(engine::DeviceProfile::loadText(std::string("{\"mobile\":") + (mobile ? "true" : "false") +
                                                ",\"networkReachable\":" + (online ? "true" : "false") + extra + "}"));
  }

  /// The enciphered local document, as the build ships it.
  void writeLocal(const std::string& plain) { std::ofstream(assets / "Data.xml", std::ios::binary) << encrypt(plain); }
  void serve(const std::string& path, const std::string& plain) { server.serve(path, encrypt(plain)); }
  std::string url(const std::string& path) const { return server.url(path); }
  /// Attributes naming the served account and game documents.
  std::string locations() const { return "AO_UR=\"" + url("/Account.xml") + "\" GO_UR=\"" + url("/Game.xml") + "\" "; }

  /// Builds a start-up scene with the Player-tagged screen and the reader, and loads it.
  ReaderXMLController* startReader() {
    ReaderXMLController* reader = nullptr;
    h.addScene("Boot", [&](engine::Scene& s) {
      if (withStartScreen) {
        engine::GameObject* player = s.createObject("StartScreen");
        player->setTag("Player");
        startScreen = player->addComponent<StartScreenStub>();
      }
      reader = s.createObject("XmlReader")->addComponent<ReaderXMLController>();
      reader->AdsCaller = adsCaller;
      reader->AdIcon_Loader = iconLoader;
    });
    h.load("Boot");
    return reader;
  }

  /// Frames paced in wall-clock time (the server answers in real time) until the condition holds.
  bool stepUntil(const std::function<bool()>& condition, double seconds = 10.0) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!condition()) {
      if (std::chrono::steady_clock::now() > end) return false;
      h.step();
      std::this_thread::sleep_for(std::chrono::microseconds(300));
    }
    return true;
  }
  bool readerGone() { return stepUntil([] { return !ReaderXMLController::instance; }); }
  /// Runs `frames` more frames, paced, for things that must not happen.
  void settle(int frames = 30) {
    for (int i = 0; i < frames; ++i) {
      h.step();
      std::this_thread::sleep_for(std::chrono::microseconds(300));
    }
  }

  /// All three stages online, each document one ADDIDs element with these attributes;
  /// true once the reader has handed over.
  bool runStages(const std::string& local, const std::string& account, const std::string& game,
                 const std::string& profileExtra = "") {
    profile(true, true, profileExtra);
    writeLocal(doc(locations() + local));
    serve("/Account.xml", doc(account));
    serve("/Game.xml", doc(game));
    startReader();
    return readerGone() && Log::contains("globalcomplete");
  }

  static std::string order(int list) {
    std::string out;
    bool first = true;
    for (const auto& d : ReaderXMLController::adorderhandler.instance.ad_list) {
      if (d.AdOrder != list) continue;
      if (!first) out += ',';
      out += d.AdOrderName;
      first = false;
    }
    return out;
  }
};

}  // namespace adstest
