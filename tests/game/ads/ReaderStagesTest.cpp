// The staged reading: local document, then account and game documents from a loopback
// server; what each stage leaves behind when the network, a document or a scene piece is missing.

#include <gtest/gtest.h>

#include "ReaderFixture.h"
#include "game/ads/DumpAdIDs.h"
#include "game/ads/Adscaller.h"
#include "game/ads/AdsTemplates.h"
#include "game/ads/FBEventHandler.h"
#include "game/ads/FB_BannerEventHandler.h"
#include "game/ads/MainAdsManagerController.h"
#include "game/ads/UnityAdsEventHandler.h"
#include "sdk/adsim/AdSim.h"
#include "sdk/fb/FbAds.h"

namespace adstest {
using engine::Log;
namespace {



// These tests take the reader through its local, account and game stages, leave out one piece at a
// time, and check the stored values, the log, the server's request counts and the template copies.
// The profile and the documents are set up before startReader loads the scene, since the reader
// starts on them in its first frames. A run ends in one of two ways: the reader hands over and is
// gone, which readerGone waits for, or it stops and stays, which is checked after settle has run
// more frames. The search below gives the first position of an exact log line, or -1, so the order
// of stages can be compared.
int indexOfLine(const std::string& text) {
  const auto& lines = Log::lines();
  for (std::size_t i = 0; i < lines.size(); ++i)
    if (lines[i] == text) return static_cast<int>(i);
  return -1;
}

class ReaderStages : public ReaderFixture {};

TEST_F(ReaderStages, OnlineAppliesAllThreeDocumentsThenHandsOver) {
  profile(true, true);
  // The banner id and the flag are set here and in neither later document, to show the difference
  // between them: the id returns to its built-in value, while the flag stays.
  writeLocal(doc(locations() + "AO_N=\"local\" AdmbBan_ID=\"local-banner\" CheckFull_Exit=\"true\""));
  serve("/Account.xml", doc("Video_AdOrder=\"unityad,admob\" Inster_StartAdOrder=\"fb,admob\""));
  // CheckAdmb makes the game's orders count, so list 0 changes from "fb,admob" to "admob,fb" and
  // the account's video order is dropped for a default.
  serve("/Game.xml", doc("CheckAdmb=\"true\" AO_N=\"game\" Inster_StartAdOrder=\"admob,fb\""));

  ReaderXMLController* reader = startReader();
  // The test steps no frame of its own before these two checks: loading the scene is enough to set
  // the instance and initialize the SDK.
  ASSERT_EQ(ReaderXMLController::instance.get(), reader);
  EXPECT_TRUE(sdk::fb::initialized());
  ASSERT_TRUE(readerGone());

  // A missing line gives -1, so a first index of at least 0 followed by strictly rising ones
  // proves that all four lines were logged, in this order.
  const int local = indexOfLine("localcomplete"), account = indexOfLine("Accountcomplete");
  const int global = indexOfLine("globalcomplete"), loader = indexOfLine("adiconloader");
  EXPECT_TRUE(local >= 0 && local < account && account < global && global < loader) << local << account << global << loader;
  EXPECT_TRUE(AdIDs::is_ParsingDone);
  EXPECT_EQ(adsCallerCopies, 1);
  EXPECT_EQ(iconLoaderCopies, 1);
  EXPECT_EQ(startScreen->calls, 1);
  EXPECT_EQ(server.hits("/Account.xml"), 1);
  EXPECT_EQ(server.hits("/Game.xml"), 1);

  EXPECT_EQ(AdIDs::icon_linkKey, "#icon");
  EXPECT_EQ(AdIDs::fullinters_linkKey, "%fulladd");
  EXPECT_EQ(AdIDs::Account_Name, "game");
  EXPECT_EQ(AdIDs::Admobbanner, AdBuildSettings::admobBanner(1));  // the game document left it out
  EXPECT_TRUE(AdIDs::checkFull_Exit);                              // flags stay when absent
  EXPECT_EQ(order(0), "admob,fb");                                  // the game's own order
  EXPECT_EQ(order(3), "unity,admob,adcolony,applovin");             // its short default
  // No document here gives list 5, so these numbers are its default.
  EXPECT_EQ(order(5), "12,22,27");

  // The newline at the end of each expected line pins the end of the value, so an order list with
  // a further name would not match.
  const std::string dump = dumpAdIDs();
  for (const char* line : {"AdIDs.Account_Name=\"game\"\n", "order0=[\"admob\",\"fb\"]\n",
                           "order3=[\"unity\",\"admob\",\"adcolony\",\"applovin\"]\n", "checkAdmob=true\n",
                           "reader=\"gone\"\n", "adscaller_created=true\n", "AdIDs.is_ParsingDone=true\n",
                           "AdIDs.Iconlist=[]\n"}) {
    EXPECT_NE(dump.find(line), std::string::npos) << line << dump;
  }
  // The dump and the log are plain text, so the pass phrase must turn up in neither.
  const std::string pass(AdBuildSettings::passPhrase());
  EXPECT_EQ(dump.find(pass), std::string::npos);
  for (const auto& line : Log::lines()) EXPECT_EQ(line.find(pass), std::string::npos) << line;
}

TEST_F(ReaderStages, OfflineOnlyTheLocalDocumentCounts) {
  profile(true, false);
  writeLocal(doc(locations() + "AO_N=\"local\" Video_AdOrder=\"admob\""));
  // The account document is served although it must not be read. Zero hits then mean that the
  // reader never asked, not that there was nothing to find.
  serve("/Account.xml", doc("AO_N=\"account\""));
  startReader();
  ASSERT_TRUE(readerGone());
  // The ad caller is still created offline, but the parsing is not marked done and no icon loader
  // is made.
  EXPECT_FALSE(AdIDs::is_ParsingDone);
  EXPECT_EQ(adsCallerCopies, 1);
  EXPECT_EQ(iconLoaderCopies, 0);
  EXPECT_EQ(AdIDs::Account_Name, "local");
  EXPECT_EQ(order(3), "admob");
  EXPECT_EQ(server.hits("/Account.xml"), 0);
  // This line is missing although the local document was applied, so its absence does not mean
  // that the document went unread.
  EXPECT_FALSE(Log::contains("localcomplete"));
}

TEST_F(ReaderStages, AMissingAccountDocumentHandsOverAtOnce) {
  profile(true, true);
  writeLocal(doc(locations()));
  startReader();
  ASSERT_TRUE(readerGone());
  EXPECT_TRUE(Log::contains("localcomplete"));
  // The game document is not served either, so a count of one shows that the reader does not go on
  // to try it.
  EXPECT_EQ(testkit::Harness::loggedCount("filenotfound"), 1);
  EXPECT_FALSE(Log::contains("Accountcomplete"));
  EXPECT_FALSE(AdIDs::is_ParsingDone);
  EXPECT_EQ(adsCallerCopies, 1);
  EXPECT_EQ(iconLoaderCopies, 0);
}

TEST_F(ReaderStages, AMissingGameDocumentAlsoHandsOver) {
  profile(true, true);
  writeLocal(doc(locations()));
  serve("/Account.xml", doc(""));
  startReader();
  ASSERT_TRUE(readerGone());
  EXPECT_TRUE(Log::contains("Accountcomplete"));
  // The server counts the request even though nothing is served at this path. One hit and one
  // "filenotfound" mean there was no second try.
  EXPECT_EQ(server.hits("/Game.xml"), 1);
  EXPECT_EQ(testkit::Harness::loggedCount("filenotfound"), 1);
  EXPECT_FALSE(AdIDs::is_ParsingDone);
  EXPECT_EQ(adsCallerCopies, 1);
}

TEST_F(ReaderStages, AnEmptyAccountLocationStopsTheStagesAndKeepsTheReader) {
  profile(true, true);
  // Without locations() the local document names no address for the account document, so the
  // second stage has nothing to fetch.
  writeLocal(doc("AO_N=\"local\""));
  startReader();
  // Waiting for readerGone would use up its ten seconds and fail, because the reader stays. The
  // test waits for the log line instead, then runs more frames to show that no hand-over follows.
  ASSERT_TRUE(stepUntil([] { return Log::contains("xml path is null"); }));
  settle();
  EXPECT_TRUE(Log::contains("localcomplete"));
  EXPECT_TRUE(ReaderXMLController::instance);
  EXPECT_EQ(ReaderXMLController::instance->type_xml, XMLType::Acount);
  EXPECT_EQ(adsCallerCopies, 0);
  EXPECT_EQ(AdIDs::Account_Name, "local");
}

TEST_F(ReaderStages, AnUndecipherableDocumentStopsTheStagesAndKeepsTheReader) {
  profile(true, true);
  writeLocal(doc(locations()));
  // The fixture's own serve() always enciphers with the build's pass phrase, so this document goes
  // to the server directly, under another one.
  server.serve("/Account.xml",
               EncryptStringSample::StringCipher::Encrypt(doc("AO_N=\"account\""), "another phrase!"));
  startReader();
  // The hit is counted when the request arrives, before the reader has handled the answer. The
  // "ex-" line shows that it has tried to read the document.
  ASSERT_TRUE(stepUntil([&] { return server.hits("/Account.xml") == 1 && Log::contains("ex-"); }));
  settle();
  EXPECT_TRUE(ReaderXMLController::instance);
  EXPECT_FALSE(Log::contains("Accountcomplete"));
  EXPECT_EQ(server.hits("/Game.xml"), 0);
  EXPECT_EQ(adsCallerCopies, 0);
  // The local document gives no account name and the account document was never applied, so the
  // name is still empty.
  EXPECT_EQ(AdIDs::Account_Name, "");
}

TEST_F(ReaderStages, WithoutTheStartScreenTheLastStageStillHandsOver) {
  // The main menu is up when the last document arrives: no start-up screen to tell, which
  // is a missing reference, and the hand-over goes on.
  withStartScreen = false;
  profile(true, true);
  writeLocal(doc(locations()));
  serve("/Account.xml", doc(""));
  serve("/Game.xml", doc("AO_N=\"game\""));
  startReader();
  ASSERT_TRUE(readerGone());
  EXPECT_TRUE(AdIDs::is_ParsingDone);
  EXPECT_EQ(AdIDs::Account_Name, "game");
  EXPECT_EQ(adsCallerCopies, 1);
  EXPECT_EQ(iconLoaderCopies, 1);
  EXPECT_TRUE(Log::contains("globalcomplete"));
  EXPECT_TRUE(Log::contains("No start-up screen component"));
  EXPECT_FALSE(Log::contains("ex-"));
}

TEST_F(ReaderStages, ACallerCreatedMeanwhileIsNotCreatedAgain) {
  profile(true, true);
  writeLocal(doc(locations()));
  serve("/Account.xml", doc(""));
  serve("/Game.xml", doc(""));
  ReaderXMLController* reader = startReader();
  h.step();  // the reader starts: its first fetch is on its way
  ASSERT_FALSE(Log::contains("localcomplete"));
  // The level-selection hook creates the caller while the documents are on their way.
  reader->is_Available_adscallerobj = true;
  // The flag is set before the call, as the reader later goes by it. The single copy counted below
  // comes from this call and not from the hand-over.
  reader->start_adscallerobj();
  ASSERT_TRUE(readerGone());
  EXPECT_TRUE(AdIDs::is_ParsingDone);
  EXPECT_EQ(adsCallerCopies, 1);
  // The reader finishes without this line when the caller already exists. runStages insists on it,
  // so the test waits for readerGone directly.
  EXPECT_FALSE(Log::contains("globalcomplete"));
}

TEST_F(ReaderStages, OnTheDesktopTheLocalDocumentIsReadAtOnce) {
  profile(false, false);
  writeLocal(doc("AO_N=\"local\""));
  startReader();
  // With "mobile" false there is no fetch to wait for, so a single frame is enough for the values
  // to be in place.
  h.step();  // the start callback reads and applies the file
  EXPECT_EQ(AdIDs::Account_Name, "local");
  ASSERT_TRUE(readerGone());
  EXPECT_EQ(adsCallerCopies, 1);
}

TEST_F(ReaderStages, AMissingLocalDocument) {
  // Phone: the fetch of the asset fails and hands over; desktop: the read fails, the reader stays.
  profile(true, true);
  startReader();
  ASSERT_TRUE(readerGone());
  EXPECT_EQ(testkit::Harness::loggedCount("filenotfound"), 1);
  EXPECT_EQ(adsCallerCopies, 1);
  // The built-in ids and default orders are filled in when a document is applied. None was, so
  // both are empty here and the ad caller starts without them.
  EXPECT_TRUE(AdIDs::Admobbanner.empty());
  EXPECT_TRUE(ReaderXMLController::adorderhandler.instance.ad_list.empty());
}

TEST_F(ReaderStages, AMissingLocalDocumentOnTheDesktop) {
  // The network is up, yet a failed read on the desktop does not hand over as a failed fetch does
  // on a phone. The error is logged and the reader stays without an ad caller.
  profile(false, true);
  startReader();
  settle();
  EXPECT_TRUE(Log::contains("ex-Could not find file"));
  EXPECT_TRUE(ReaderXMLController::instance);
  EXPECT_EQ(adsCallerCopies, 0);
}

TEST_F(ReaderStages, ADocumentWithoutSettingsStillAdvances) {
  profile(true, true);
  writeLocal(doc(locations() + "AO_N=\"local\""));
  // This document deciphers and parses but has no ADDIDs element. The stage still counts as
  // complete, and the game document's address is already known from the local one.
  server.serve("/Account.xml", encrypt("<Nothing><Other a=\"1\"/></Nothing>"));
  serve("/Game.xml", doc("CheckAdmb=\"true\" AO_N=\"game\""));
  startReader();
  ASSERT_TRUE(readerGone());
  EXPECT_TRUE(Log::contains("Accountcomplete"));
  EXPECT_TRUE(AdIDs::is_ParsingDone);
}

}  // namespace
}  // namespace adstest

namespace adstest {
namespace {

TEST_F(ReaderStages, TheHandOverMakesTheWholeAdCallerOnce) {
  // The real template: after the game document, the ad caller, the mediation and the
  // network adapters exist and the start-up banner is asked for.
  adsCaller = adsCallerTemplate();
  withStartScreen = false;  // the main menu is up by then
  ASSERT_TRUE(runStages("FbBaner_ID=\"fb-banner\"", "Inster_StartAdOrder=\"admob\"", ""));
  // The reader being gone does not mean that the new objects have all started, so more frames are
  // run until both instances exist.
  ASSERT_TRUE(stepUntil([] { return Adscaller::instance && MainAdsManagerController::instance; }));
  EXPECT_TRUE(FBEventHandler::instance);
  EXPECT_TRUE(FB_BannerEventHandler::instance);
  EXPECT_TRUE(UnityAdsEventHandler::instance);
  EXPECT_EQ(engine::findObjectsOfType<Adscaller>().size(), 1u);
  // The account's order starts with "admob", and one load is asked for under the interstitial id
  // that AdIDs holds after the last document.
  EXPECT_EQ(sdk::adsim::network().loadsAsked("admob", AdIDs::AdmobInter), 1);
  EXPECT_FALSE(Log::contains("Instantiate: the template is missing"));
  EXPECT_FALSE(Log::contains("ex-"));
}

}  // namespace
}  // namespace adstest
