// Documents far larger than real ones, and documents that try entity expansion, are read
// in bounded memory and time and change only what they literally say.

#include <gtest/gtest.h>

#include "ReaderFixture.h"

namespace adstest {
namespace {

class ReaderLimits : public ReaderFixture {
 protected:
  // Desktop and offline: the local document is read at the first frame and is the only one.
  void readLocal(const std::string& plain) {
    profile(false, false);
    writeLocal(plain);
    startReader();
    h.step();
  }
};

TEST_F(ReaderLimits, AFiveMegabyteDocument) {
  std::string plain = "<r>";
  int elements = 0;
  while (plain.size() < 5u << 20) {
    plain += "<ADDIDs AO_N=\"element " + std::to_string(elements++) +
             "\" AdmbBan_ID=\"ss-dev-unit-0000000000000000/banner001\" AdmbInter_ID=\"ss-dev-unit-0000000000000000/inter0001\""
             " Inster_StartAdOrder=\"admob,unityad,fb,myinster\" Video_AdOrder=\"unityad,admob,fb\" FPS_AdOrder=\"12,22,27\""
             " PakgeA=\"http://127.0.0.1:8765/promo/com.shardshot.promo.archery.png\"/>\n";
  }
  plain += "<ADDIDs AO_N=\"last\" AdmbRec_ID=\"" + std::string(1u << 20, 'r') + "\"/></r>";
  readLocal(plain);
  EXPECT_EQ(AdIDs::Account_Name, "last");
  EXPECT_EQ(AdIDs::AdmobRec.size(), 1u << 20);
  EXPECT_EQ(order(0), "admob,unity,applovin,irns,fb,adcolony");  // the last element omits it
  EXPECT_GT(elements, 10000);
  ASSERT_TRUE(readerGone());
  EXPECT_EQ(adsCallerCopies, 1);
}

TEST_F(ReaderLimits, EntityDeclarationsAreNeverExpanded) {
  std::string plain = "<?xml version=\"1.0\"?>\n<!DOCTYPE r [\n  <!ENTITY lol \"lol\">\n";
  for (int i = 1; i <= 9; ++i) {
    plain += "  <!ENTITY lol" + std::to_string(i) + " \"";
    for (int k = 0; k < 10; ++k) plain += "&lol" + (i == 1 ? std::string() : std::to_string(i - 1)) + ";";
    plain += "\">\n";
  }
  plain += "  <!ENTITY ext SYSTEM \"file:///etc/passwd\">\n]>\n"
           "<r><ADDIDs AO_N=\"&lol9;\" Video_AdOrder=\"&lol9;,fb\" AdmbBan_ID=\"&ext;\"/></r>";
  readLocal(plain);
  EXPECT_EQ(AdIDs::Account_Name, "&lol9;");
  EXPECT_EQ(order(3), "&lol9;,fb");
  EXPECT_EQ(AdIDs::Admobbanner, "&ext;");
  ASSERT_TRUE(readerGone());
}

}  // namespace
}  // namespace adstest
