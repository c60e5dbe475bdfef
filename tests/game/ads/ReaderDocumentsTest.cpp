// How one document's values override the previous one's, with documents made by Encrypt
// and read through all three stages.

#include <gtest/gtest.h>

#include "ReaderFixture.h"

namespace adstest {
namespace {

// Each test hands runStages up to three attribute strings (local, account, game), and runStages
// enciphers them, serves the last two and steps frames until the reader is gone. The checks then
// look at the values left in the static AdIDs and in the reader's order list, where order(n) joins
// the names of the entries numbered n. That state is shared by the whole process, so the fixture
// resets it before and after each test. The expected values show which document had the last word,
// or which default took over.
class ReaderDocuments : public ReaderFixture {};

TEST_F(ReaderDocuments, GameDocumentWithoutCheckAdmb) {
  // The account and game documents ask for different start orders. Without CheckAdmb the game's
  // "unityad" is passed over and the account's two names stay.
  ASSERT_TRUE(runStages("", "Inster_StartAdOrder=\"fb,admob\"", "Inster_StartAdOrder=\"unityad\""));
  EXPECT_EQ(order(0), "fb,admob");
  EXPECT_FALSE(ReaderXMLController::record.checkAdmob);
}

TEST_F(ReaderDocuments, GameDocumentWhoseCheckAdmbIsNotTrue) {
  // "1" does not count as true here, so naming the attribute is not enough to make the game's
  // order count.
  ASSERT_TRUE(runStages("", "Inster_StartAdOrder=\"fb,admob\"", "CheckAdmb=\"1\" Inster_StartAdOrder=\"unityad\""));
  EXPECT_EQ(order(0), "fb,admob");
}

TEST_F(ReaderDocuments, GameDocumentThatSwitchesItsOrdersOn) {
  // The capital in "True" is accepted. Once the game's orders count they replace the whole set:
  // list 3, which the game leaves out, does not fall back to the account's "fb".
  ASSERT_TRUE(runStages("", "Inster_StartAdOrder=\"fb,admob\" Video_AdOrder=\"fb\"",
                        "CheckAdmb=\"True\" Inster_StartAdOrder=\"unityad\""));
  EXPECT_EQ(order(0), "unityad");
  EXPECT_EQ(order(3), "unity,admob,adcolony,applovin");  // short default, the account's order gone
  EXPECT_TRUE(ReaderXMLController::record.checkAdmob);
}

TEST_F(ReaderDocuments, TheLocalDocumentNeverSwitchesTheGameOrdersOn) {
  // CheckAdmb in the local document only switches off; the game document's orders stay ignored.
  ASSERT_TRUE(runStages("CheckAdmb=\"true\"", "Inster_StartAdOrder=\"fb\"", "Inster_StartAdOrder=\"unityad\""));
  EXPECT_EQ(order(0), "fb");
}

TEST_F(ReaderDocuments, AnIdLeftOutOfALaterDocumentReturnsToTheBuiltInOne) {
  // The game document comes last and names a single id. AdmobInter goes from "local-inter" through
  // the account stage to the built-in value, because the last document does not mention it.
  ASSERT_TRUE(runStages("AdmbInter_ID=\"local-inter\" Unity_ID=\"1234567\" FbInter_ID=\"local-fb\"",
                        "AdmbInter_ID=\"account-ignored\"", "AdmbInter_2ID=\"game-inter-2\""));
  EXPECT_EQ(AdIDs::AdmobInter, AdBuildSettings::admobInterstitial(1));
  EXPECT_EQ(AdIDs::AdmobInter2, "game-inter-2");
  EXPECT_EQ(AdIDs::AdmobInter3, AdBuildSettings::admobInterstitial(3));
  EXPECT_EQ(AdIDs::UnityId, AdBuildSettings::unityGameId());
  EXPECT_EQ(AdIDs::IronSKey, AdBuildSettings::irnsKey());
  EXPECT_EQ(AdIDs::ApplovinKey, AdBuildSettings::applovinKey());
  EXPECT_EQ(AdIDs::FB_InterId, "");  // the "fb" ids have no built-in value
}

TEST_F(ReaderDocuments, AnOrderLeftOutOfTheAccountDocumentTakesTheLongDefault) {
  // The account leaves out Video_AdOrder, so list 3 loses the local "admob" and gets five names,
  // with "irns" at the end. The empty game document has no CheckAdmb and leaves these lists alone.
  ASSERT_TRUE(runStages("Video_AdOrder=\"admob\" Inster_ExitAdOrder=\"fb\"", "Inster_ExitAdOrder=\"unityad, fb\"", ""));
  EXPECT_EQ(order(3), "unity,admob,adcolony,applovin,irns");
  EXPECT_EQ(order(2), "unityad, fb");  // the blank stays part of the entry
  // No document here gives list 4, so this is its default. Repeated names stay as separate
  // entries.
  EXPECT_EQ(order(4), "all,all,ap");
}

TEST_F(ReaderDocuments, FlagsNeedATAndStayWhenAbsent) {
  // "True", "T" and "TRUE" switch a flag on, while "yes" has no "t" and does not. The game's "1"
  // then switches LevelMain off again, and Pause keeps its local value because the game document
  // omits it.
  ASSERT_TRUE(runStages("CheckFull_Pause=\"True\" CheckFull_Exit=\"yes\" CheckFull_LevelMain=\"T\" CheckFull_SFail=\"TRUE\"",
                        "CheckFull_Pause=\"false\"",  // the account document carries no flags
                        "CheckFull_LevelMain=\"1\""));
  EXPECT_TRUE(AdIDs::checkFull_Pause);
  EXPECT_FALSE(AdIDs::checkFull_Exit);
  EXPECT_FALSE(AdIDs::checkFull_LevelMain);
  EXPECT_TRUE(AdIDs::checkFull_SuccessFail);
}

TEST_F(ReaderDocuments, PromotionListsLeaveOutInstalledAppsAndLinksWithoutAPackage) {
  // Of the five icon links, A is installed, C has no slash and D has no extension, so B and J
  // remain, in that order. The full-screen links drop their installed app in the same way.
  const std::string links =
      "PakgeA=\"http://h/p/com.a.installed.png\" PakgeB=\"http://h/p/com.b.free.png\" PakgeC=\"com.c.nolink.png\" "
      "PakgeD=\"http://h/p/noextension\" PakgeJ=\"http://h/p/com.j.free.png\" "
      "FULAdA=\"http://h/f/com.a.installed.jpg\" FULAdF=\"http://h/f/com.f.free.jpg\" CheckAdIcon=\"true\"";
  // The last argument is pasted into the profile's JSON right after another member, so it has to
  // begin with a comma.
  ASSERT_TRUE(runStages("", links, "", ",\"installedPackages\":[\"com.a.installed\"]"));
  EXPECT_TRUE(AdIDs::checkAdIcon);
  EXPECT_EQ(AdIDs::Iconlist, (std::vector<std::string>{"http://h/p/com.b.free.png", "http://h/p/com.j.free.png"}));
  EXPECT_EQ(AdIDs::FullInst_list, (std::vector<std::string>{"http://h/f/com.f.free.jpg"}));
}

TEST_F(ReaderDocuments, CheckAdIconInTheGameDocument) {
  const std::string account = "PakgeA=\"http://h/p/com.a.png\" FULAdA=\"http://h/f/com.f.jpg\" CheckAdIcon=\"true\"";
  // "false" holds neither "t" nor "n": nothing changes, and the lists stay as the account built them.
  ASSERT_TRUE(runStages("", account, "CheckAdIcon=\"false\""));
  EXPECT_TRUE(AdIDs::checkAdIcon);
  EXPECT_EQ(AdIDs::Iconlist.size(), 1u);
  EXPECT_EQ(AdIDs::FullInst_list.size(), 1u);
}

TEST_F(ReaderDocuments, CheckAdIconNoEmptiesOnlyTheIconList) {
  const std::string account = "PakgeA=\"http://h/p/com.a.png\" FULAdA=\"http://h/f/com.f.jpg\" CheckAdIcon=\"true\"";
  // "no" holds an "n", which is enough to switch the icons off and clear the list that the account
  // document had filled.
  ASSERT_TRUE(runStages("", account, "CheckAdIcon=\"no\""));
  EXPECT_FALSE(AdIDs::checkAdIcon);
  EXPECT_TRUE(AdIDs::Iconlist.empty());
  EXPECT_EQ(AdIDs::FullInst_list.size(), 1u);
  EXPECT_TRUE(Log::contains("adiconloader"));  // Ads_Off is false
}

TEST_F(ReaderDocuments, CheckAdIconInTheLocalDocumentOnlySwitchesOff) {
  // The link is valid and its app is not installed, so the list is empty because "true" has no
  // effect in the local document.
  ASSERT_TRUE(runStages("PakgeA=\"http://h/p/com.a.png\" CheckAdIcon=\"true\"", "", ""));
  EXPECT_FALSE(AdIDs::checkAdIcon);
  EXPECT_TRUE(AdIDs::Iconlist.empty());
}

TEST_F(ReaderDocuments, TheLaterOfTwoElementsWins) {
  // The steps of runStages are written out here because doc() makes a single ADDIDs element and
  // this account document needs two.
  profile(true, true);
  writeLocal(doc(locations()));
  serve("/Account.xml",
        "<r><ADDIDs Video_AdOrder=\"fb\" PakgeA=\"http://h/p/com.first.png\" CheckAdIcon=\"true\"/>"
        "<ADDIDs Video_AdOrder=\"admob,fb\" PakgeB=\"http://h/p/com.second.png\"/></r>");
  serve("/Game.xml", doc(""));
  startReader();
  ASSERT_TRUE(readerGone());
  // The second order replaces the first instead of being added to it: "fb" followed by "admob,fb"
  // gives two entries, not three.
  EXPECT_EQ(order(3), "admob,fb");
  // The first element built the list from its own links; the second has no CheckAdIcon.
  EXPECT_EQ(AdIDs::Iconlist, (std::vector<std::string>{"http://h/p/com.first.png"}));
}

}  // namespace
}  // namespace adstest
