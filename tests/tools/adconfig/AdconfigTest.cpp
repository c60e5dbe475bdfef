#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/platform/Paths.h"
#include "game/ads/AdBuildSettings.h"
#include "game/ads/StringCipher.h"

namespace {

namespace fs = std::filesystem;

std::string env(const char* name) {
  const char* v = std::getenv(name);
  return v ? v : "";
}

// The build folder: from the environment, else three levels above this test executable
// (<build>/tests/tools/adconfig/test_tools_adconfig).
std::string buildDir() {
  if (std::string b = env("SHARDSHOT_BINARY_DIR"); !b.empty()) return b;
  std::error_code ec;
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  return ec ? std::string() : exe.parent_path().parent_path().parent_path().parent_path().string();
}

struct ToolRun {
  int status;
  std::string out;
};

// Runs adconfig with the arguments through the shell of the test machine (arguments are ours).
ToolRun adconfig(const std::string& args) {
  const std::string tool = buildDir() + "/tools/adconfig/adconfig";
  FILE* p = ::popen((tool + " " + args + " 2>/dev/null").c_str(), "r");
  std::string out;
  char buf[4096];
  while (std::size_t n = std::fread(buf, 1, sizeof buf, p)) out.append(buf, n);
  const int status = ::pclose(p);
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
}

std::string read(const fs::path& p) {
  std::string s;
  engine::Paths::readFile(p.string(), s);
  return s;
}

class Adconfig : public ::testing::Test {
 protected:
  fs::path dir = fs::temp_directory_path() / ("shardshot-adconfig-" + std::to_string(::getpid()));
  void SetUp() override {
    if (!fs::exists(buildDir() + "/tools/adconfig/adconfig")) GTEST_SKIP() << "adconfig not built";
    fs::create_directories(dir);
    std::ofstream(dir / "plain.xml") << "<r><ADDIDs AO_N=\"tool\"/></r>";
    std::ofstream(dir / "pass.txt") << "Another#Phrase1\n";
  }
  void TearDown() override { fs::remove_all(dir); }
};

TEST_F(Adconfig, EncryptsAndDecryptsFilesAndStreams) {
  const std::string d = dir.string();
  ASSERT_EQ(adconfig("encrypt " + d + "/plain.xml " + d + "/doc.xml").status, 0);
  EXPECT_EQ(EncryptStringSample::StringCipher::Decrypt(read(dir / "doc.xml"), AdBuildSettings::passPhrase()),
            read(dir / "plain.xml"));
  const ToolRun back = adconfig("decrypt < " + d + "/doc.xml");
  EXPECT_EQ(back.status, 0);
  EXPECT_EQ(back.out, read(dir / "plain.xml"));

  // A pass phrase file's trailing line break is not part of the phrase.
  ASSERT_EQ(adconfig("encrypt --pass-file " + d + "/pass.txt < " + d + "/plain.xml > " + d + "/other.xml").status, 0);
  EXPECT_EQ(EncryptStringSample::StringCipher::Decrypt(read(dir / "other.xml"), "Another#Phrase1"), read(dir / "plain.xml"));
  EXPECT_EQ(adconfig("decrypt --pass-file " + d + "/pass.txt " + d + "/other.xml").out, read(dir / "plain.xml"));
}

TEST_F(Adconfig, FailsWithStatusOneOnWhatItCannotDecipher) {
  const std::string d = dir.string();
  ASSERT_EQ(adconfig("encrypt " + d + "/plain.xml " + d + "/doc.xml").status, 0);
  const struct {
    std::string args;
    int status;
  } cases[] = {
      {"decrypt --pass-file " + d + "/pass.txt " + d + "/doc.xml", 1},  // another pass phrase
      {"decrypt " + d + "/plain.xml", 1},                                // not a document
      {"decrypt " + d + "/missing.xml", 1},
      {"decrypt --pass-file " + d + "/missing.txt " + d + "/doc.xml", 1},
      {"decrypt a b c", 1},
      {"frobnicate", 2},
  };
  for (const auto& c : cases) {
    const ToolRun r = adconfig(c.args);
    EXPECT_EQ(r.status, c.status) << c.args;
    EXPECT_TRUE(r.out.empty()) << c.args;
  }
}

TEST(AdDocuments, TheBuildShipsTheEncipheredLocalDocument) {
  const std::string build = buildDir(), source = env("SHARDSHOT_SOURCE_DIR");
  if (source.empty() || !fs::exists(build + "/assets/Data.xml")) GTEST_SKIP() << "run through ctest after a full build";
  const std::string pass(AdBuildSettings::passPhrase());
  const std::pair<const char*, const char*> docs[] = {{"assets/Data.xml", "Data.plain.xml"},
                                                      {"ads-serve/Account.xml", "Account.plain.xml"},
                                                      {"ads-serve/Game.xml", "Game.plain.xml"}};
  for (const auto& [built, plain] : docs) {
    const std::string text = read(fs::path(build) / built);
    EXPECT_EQ(text.find("ADDIDs"), std::string::npos) << built;  // never in the clear
    EXPECT_EQ(EncryptStringSample::StringCipher::Decrypt(text, pass), read(fs::path(source) / "assets/ads" / plain))
        << built;
  }
  const std::string local = read(fs::path(source) / "assets/ads/Data.plain.xml");
  EXPECT_NE(local.find("AO_UR=\"http://127.0.0.1:8765/Account.xml\""), std::string::npos);
  EXPECT_NE(local.find("GO_UR=\"http://127.0.0.1:8765/Game.xml\""), std::string::npos);
}

}  // namespace
