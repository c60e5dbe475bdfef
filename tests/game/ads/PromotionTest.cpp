// The game's own cross-promotion: how links name apps and images, the loader filling the
// image cache over loopback, the icon widget's rotation and close control, and the
// full-screen promotion. Hostile package ids must never write outside the data directory.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/input/Key.h"
#include "engine/platform/Application.h"
#include "engine/platform/Paths.h"
#include "engine/ui/Image.h"
#include "game/ads/AdIDs.h"
#include "game/ads/AdIcon_Loader.h"
#include "game/ads/AdIcon_Shower.h"
#include "game/ads/FullScreen_IntersController.h"
#include "game/ads/PromotionLinks.h"
#include "tests/testkit/Harness.h"
#include "tests/testkit/LoopbackServer.h"

namespace {

namespace fs = std::filesystem;
using engine::GameObject;
using engine::Log;

/// A w x h 24-bit BMP of one colour: any format the decoder knows must do.
std::string bmp(int w, int h, unsigned char r, unsigned char g, unsigned char b) {
  // BMP rows are padded to a multiple of four bytes: a width of 3 needs 9 bytes and takes 12, a
  // width of 4 needs exactly 12.
  const int row = (w * 3 + 3) & ~3;
  // The 14-byte file header and the 40-byte info header come before the pixels, so a 4 x 4 picture
  // is 54 + 4 * 12 = 102 bytes long.
  const int size = 54 + row * h;
  std::string out(static_cast<std::size_t>(size), '\0');
  // Writes the number low byte first, as the format wants, whatever the byte order of the host.
  auto put32 = [&out](int at, int v) {
    for (int i = 0; i < 4; ++i) out[static_cast<std::size_t>(at + i)] = static_cast<char>((v >> (8 * i)) & 0xff);
  };
  out[0] = 'B';
  out[1] = 'M';
  put32(2, size);
  put32(10, 54);
  put32(14, 40);
  put32(18, w);
  put32(22, h);
  // One colour plane, and 24 bits a pixel below. Both are 16-bit fields whose high bytes are
  // already zero from the fill.
  out[26] = 1;
  out[28] = 24;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const auto at = static_cast<std::size_t>(54 + y * row + x * 3);
      // The format stores a pixel as blue, green, red.
      out[at] = static_cast<char>(b);
      out[at + 1] = static_cast<char>(g);
      out[at + 2] = static_cast<char>(r);
    }
  return out;
}

// Binary mode keeps the bytes exact for comparison; a file that cannot be opened reads as an empty
// string, so a missing cache file fails the comparison.
std::string readAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Gives each test an empty data directory one level below a root of its own, so that a file
// written through ".." would land in the root, where strayFiles() finds it.
class PromotionTest : public ::testing::Test {
 protected:
  testkit::Harness h;
  testkit::LoopbackServer server;
  fs::path root;  // holds the data directory and nothing else
  fs::path data;

  void SetUp() override {
    AdIDs::reset();
    promotion::resetRunState();
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // The test name and process id keep test processes running side by side out of each other's
    // files.
    root = fs::temp_directory_path() / ("shardshot-promo-" + std::string(info->name()) + "-" + std::to_string(::getpid()));
    data = root / "data";
    fs::create_directories(data);
    engine::Paths::setDataDir(data.string());
    // These switches and keys must be set after AdIDs::reset(), which would undo them.
    AdIDs::checkAdIcon = true;
    AdIDs::is_ParsingDone = true;
    AdIDs::icon_linkKey = "#icon";
    AdIDs::fullinters_linkKey = "%fulladd";
  }
  void TearDown() override {
    engine::Paths::setDataDir("");
    fs::remove_all(root);
    AdIDs::reset();
  }

  /// A link whose image is served at /img/NAME and whose last segment names the package.
  std::string link(const std::string& name, const std::string& package) {
    // The picture is served one level above the link's last segment. For "i1" and "com.one" the
    // link ends in /img/i1/com.one.png: the loader asks for /img/i1 and uses the last segment only
    // to name the cache file.
    server.serve("/img/" + name, bmp(4, 4, 200, 40, 40));
    return server.url("/img/" + name + "/" + package + ".png");
  }
  fs::path cacheFile(const std::string& package, const std::string& key) const {
    // Builds the expected name by hand instead of calling promotion::cacheFile, so an error there
    // cannot hide itself.
    return data / (package + key + ".png");
  }

  /// Starts a loader as the configuration reader does, in a scene of its own.
  void startLoader() {
    // The running number gives each loader a scene name of its own, as some tests start several in
    // one engine run.
    h.addScene("Boot" + std::to_string(++scenes_), [](engine::Scene& s) {
      s.createObject("AdIcon_Loader")->addComponent<AdIcon_Loader>();
    });
    h.load("Boot" + std::to_string(scenes_));
  }
  bool loaderGone() {
    // The loader's object disappears when the icon chain ends. A chain that came to rest after a
    // failure keeps it, and this then returns false after the ten-second limit.
    return stepUntil([this] { return !GameObject::find("AdIcon_Loader"); });
  }
  /// Frames paced in wall-clock time (the server answers in real time) until the condition holds.
  bool stepUntil(const std::function<bool()>& condition, double seconds = 10.0) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    // The condition is tested before the first frame, so one that already holds costs no frame.
    while (!condition()) {
      if (std::chrono::steady_clock::now() > end) return false;
      h.step();
      // A short pause per frame gives the server's threads time to answer; without it the loop
      // would only spin through frames.
      std::this_thread::sleep_for(std::chrono::microseconds(300));
    }
    return true;
  }
  /// Every file under the temporary root that is not a plain file of the data directory.
  std::vector<fs::path> strayFiles() const {
    std::vector<fs::path> out;
    // A file in a subfolder of the data directory counts as stray too, since only files directly
    // inside it are expected.
    for (const auto& e : fs::recursive_directory_iterator(root))
      if (e.is_regular_file() && e.path().parent_path() != data) out.push_back(e.path());
    return out;
  }

 private:
  int scenes_ = 0;
};

// [SECTION] Links

TEST(PromotionLinks, NameThePackageAndTheDownload) {
  struct Case {
    const char* link;
    std::optional<std::string> package, address;
  };
  const Case cases[] = {
      {"https://h.example/files/a.b.c.png?dl=1", "a.b.c", "https://h.example/files/a.b.c.png?dl=1"},
      {"https://h.example/img/7/a.b.c.png", "a.b.c", "https://h.example/img/7"},
      {"https://h.example/img/com.game.two.jpg", "com.game.two", "https://h.example/img"},
      {"https://h.example/img/noextension", std::nullopt, "https://h.example/img"},
      {"no-slash.png", std::nullopt, std::nullopt},
      {"", std::nullopt, std::nullopt},
  };
  for (const Case& c : cases) {
    // The link with "?dl=1" is its own download address, while the others with a slash lose their
    // last segment. Its package still ends at the last "." of that segment, so "a.b.c.png?dl=1"
    // gives "a.b.c".
    EXPECT_EQ(promotion::packageOf(c.link, "."), c.package) << c.link;
    EXPECT_EQ(promotion::downloadAddress(c.link), c.address) << c.link;
    // Loader and widget must agree on the package, or the widget would look for a cache file under
    // a name the loader never wrote.
    EXPECT_EQ(AdIcon_Loader::Get_package(c.link, "."), AdIcon_Shower::Get_package(c.link, ".")) << c.link;
    EXPECT_EQ(AdIcon_Loader::Get_link(c.link), FullScreen_IntersController::Get_link(c.link)) << c.link;
  }
  EXPECT_EQ(promotion::storeLink("a.b.c"), "market://details?id=a.b.c");
}

TEST(PromotionLinks, CacheNamesArePlainFilesOfTheDataDirectory) {
  engine::Paths::setDataDir("/tmp/shardshot-promo-names");
  EXPECT_EQ(promotion::cacheFile("a.b.c", "#icon"), "/tmp/shardshot-promo-names/a.b.c#icon.png");
  EXPECT_EQ(promotion::cacheFile("a.b.c", "%fulladd"), "/tmp/shardshot-promo-names/a.b.c%fulladd.png");
  // Each entry breaks a different rule for a plain file name: empty, parent folder, either slash,
  // leading dot, excessive length or a control character. The string with the zero byte needs its
  // explicit length, or it would end after "a".
  const std::string hostile[] = {"", "..", "../x", "a/b", ".hidden", "a\\b", std::string(300, 'a'),
                                 std::string("a\0b", 3), "a\nb"};
  for (const std::string& bad : hostile)
    EXPECT_EQ(promotion::cacheFile(bad, "#icon"), std::nullopt) << bad;
  engine::Paths::setDataDir("");
  std::filesystem::remove_all("/tmp/shardshot-promo-names");
}

// [SECTION] The loader

TEST_F(PromotionTest, LoaderCachesEveryImageOnceAndTheNextRunUsesTheCache) {
  AdIDs::Iconlist = {link("i1", "com.one"), link("i2", "com.two")};
  // The same package as the first icon: only the key in the file name keeps the two pictures
  // apart.
  AdIDs::FullInst_list = {link("f1", "com.one")};
  // The icons come slowly, so the full-screen chain is done before the icon chain ends the loader.
  for (const char* path : {"/img/i1", "/img/i2"})
    server.handle(path, [](httplib::Response& res) {
      // Each icon is held back by 150 ms, which leaves the single full-screen image time to
      // arrive.
      std::this_thread::sleep_for(std::chrono::milliseconds(150));
      res.set_content(bmp(4, 4, 200, 40, 40), "application/octet-stream");
    });
  startLoader();
  ASSERT_TRUE(loaderGone());
  EXPECT_TRUE(AdIDs::icon_firstload);
  EXPECT_TRUE(AdIDs::icon_iterate);
  EXPECT_TRUE(AdIDs::fullinters_firstload);
  EXPECT_EQ(readAll(cacheFile("com.one", "#icon")), bmp(4, 4, 200, 40, 40));  // the bytes as downloaded
  EXPECT_TRUE(fs::exists(cacheFile("com.two", "#icon")));
  EXPECT_TRUE(fs::exists(cacheFile("com.one", "%fulladd")));
  EXPECT_EQ(server.hits("/img/i1"), 1);

  // A later run: the whole icon list is walked in the first frame and the loader removed.
  AdIDs::icon_firstload = AdIDs::icon_iterate = AdIDs::fullinters_firstload = false;
  // Only the flags were cleared and the cached files stay, which is how a new start of the game
  // finds them.
  startLoader();
  h.step();
  EXPECT_FALSE(GameObject::find("AdIcon_Loader"));
  EXPECT_TRUE(AdIDs::icon_iterate);
  EXPECT_TRUE(AdIDs::fullinters_firstload);
  // Still one hit each: the second run sent no request for a picture it already had.
  EXPECT_EQ(server.hits("/img/i1"), 1);
  EXPECT_EQ(server.hits("/img/i2"), 1);
  EXPECT_EQ(server.hits("/img/f1"), 1);
}

TEST_F(PromotionTest, AFullScreenImageStillToFetchWaitsWhenEveryIconIsCached) {
  AdIDs::Iconlist = {link("i1", "com.one")};
  AdIDs::FullInst_list = {link("f1", "com.full")};
  // Written straight into the cache, so the icon chain finishes without the network and ends the
  // loader before the full-screen image is asked for.
  std::ofstream(cacheFile("com.one", "#icon"), std::ios::binary) << bmp(2, 2, 1, 2, 3);
  startLoader();
  h.step(3);
  EXPECT_TRUE(AdIDs::icon_iterate);
  EXPECT_FALSE(fs::exists(cacheFile("com.full", "%fulladd")));
  EXPECT_EQ(server.hits("/img/f1"), 0);
}

TEST_F(PromotionTest, AFailedFirstDownloadLeavesTheChainAtRest) {
  // Nothing is served under /missing, so the first download fails while the second link would
  // work.
  AdIDs::Iconlist = {server.url("/missing/com.one.png"), link("i2", "com.two")};
  startLoader();
  ASSERT_TRUE(stepUntil([] { return Log::contains("Icon not find."); }));
  // A few more frames would let a chain that wrongly went on reach the second icon; the hit count
  // below shows that it was never requested.
  h.step(5);
  EXPECT_FALSE(AdIDs::icon_firstload);
  EXPECT_FALSE(fs::exists(cacheFile("com.one", "#icon")));
  EXPECT_EQ(server.hits("/img/i2"), 0);
  EXPECT_TRUE(GameObject::find("AdIcon_Loader"));  // idle, for the rest of the run
}

TEST_F(PromotionTest, HostileLinksWriteNothingOutsideTheDataDirectory) {
  // Links whose address is cut down to /img could get a real picture, so for them it is the
  // package name that must prevent the write, for example ".hidden" from "/img/.hidden.png".
  server.serve("/img", bmp(2, 2, 9, 9, 9));
  // A body over the bound is dropped like a failed download.
  server.handle("/big", [](httplib::Response& res) {
    // The package "com.big" is a valid file name, so the size of the body, 1024 bytes over the
    // bound, is the only reason to drop it.
    res.set_content(std::string(promotion::kMaxImageBytes + 1024, 'x'), "application/octet-stream");
  });
  const std::string hostile[] = {
      server.url("/img/..png"),            // ".." as the package id
      server.url("/img/.hidden.png"),      // a hidden file
      server.url("/img/..\\..\\x.png"),    // another separator
      server.url("/img/") + std::string(300, 'a') + ".png",
      "file:///etc/passwd/x.png",          // not the web
      "/etc/hostname/y.png",
      server.url("/big/com.big.png"),
      "nothing-to-fetch",
  };
  for (const std::string& l : hostile) {
    // The wait below looks for a message in the log, and the line left by the previous link would
    // end it at once.
    Log::clear();
    AdIDs::reset();
    AdIDs::checkAdIcon = true;
    AdIDs::Iconlist = {l};
    startLoader();
    ASSERT_TRUE(stepUntil([] { return Log::contains("Icon not find."); })) << l;
    EXPECT_FALSE(AdIDs::icon_firstload) << l;
  }
  EXPECT_TRUE(strayFiles().empty());
  // Together with the stray-file check this means that no file was written at all, not even a
  // harmless-looking one in the right directory.
  EXPECT_TRUE(fs::is_empty(data));
}

TEST_F(PromotionTest, ASlowServerIsWaitedForAndABrokenBodyWritesNothing) {
  server.handle("/slow", [](httplib::Response& res) {
    // The answer takes many frames to come, so the loader has to keep its request open from frame
    // to frame.
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    res.set_content(bmp(2, 2, 5, 5, 5), "application/octet-stream");
  });
  // The connection drops half-way through the body.
  server.handle("/reset", [](httplib::Response& res) {
    // Announces 1000 bytes, sends two, then returns false to break off the transfer.
    res.set_content_provider(1000, "application/octet-stream", [](std::size_t, std::size_t, httplib::DataSink& sink) {
      sink.write("BM", 2);
      return false;
    });
  });
  AdIDs::Iconlist = {server.url("/slow/com.slow.png"), server.url("/reset/com.reset.png")};
  startLoader();
  ASSERT_TRUE(stepUntil([] { return Log::contains("Icon not find."); }));
  // The slow first icon did arrive, so this flag is set although the second link failed
  // afterwards.
  EXPECT_TRUE(AdIDs::icon_firstload);
  EXPECT_TRUE(fs::exists(cacheFile("com.slow", "#icon")));
  EXPECT_FALSE(fs::exists(cacheFile("com.reset", "#icon")));
  EXPECT_TRUE(strayFiles().empty());
}

// [SECTION] The icon widget

class IconWidgetTest : public PromotionTest {
 protected:
  // Both pointers belong to objects of the scene and are set again each time place() builds it;
  // they must not be used once that scene is gone.
  GameObject* widget = nullptr;
  AdIcon_Shower* shower = nullptr;

  /// A widget as the screens place it; `cross` adds the close control as a child.
  void place(bool cross = true, bool child = true) {
    h.addScene("Screen", [&](engine::Scene& s) {
      widget = s.createObject("AdIcon");
      widget->addComponent<engine::Image>();
      // The child's name is what marks a widget as having a close control: "cross" does, "Frame"
      // does not.
      if (child) s.createObject(cross ? "cross" : "Frame", &widget->transform());
      // Added last, so the image and the child are already there when the widget first looks for
      // them.
      shower = widget->addComponent<AdIcon_Shower>();
    });
    h.load("Screen");
  }
  void cacheIcons(std::initializer_list<const char*> packages) {
    AdIDs::Iconlist.clear();
    for (const char* p : packages) {
      // No test serves this address; the link only has to name the package, because the picture is
      // taken from the cache.
      AdIDs::Iconlist.push_back(server.url(std::string("/img/x/") + p + ".png"));
      std::ofstream(cacheFile(p, "#icon"), std::ios::binary) << bmp(3, 3, 10, 200, 10);
    }
    // The state a loader leaves after walking the whole list, without running one.
    AdIDs::icon_firstload = AdIDs::icon_iterate = true;
  }
  engine::Image* display() const { return widget->getComponent<engine::Image>(); }
};

TEST_F(IconWidgetTest, ShowsACachedIconAndOpensItsStorePage) {
  cacheIcons({"com.one"});
  place();
  h.step();
  ASSERT_TRUE(widget->activeInHierarchy());
  EXPECT_TRUE(display()->enabled());
  ASSERT_TRUE(display()->texture);
  // The cached test picture is three pixels wide, so the width shows that the texture was really
  // decoded from that file.
  EXPECT_EQ(display()->texture->width(), 3);
  shower->on_Icon_Click();
  ASSERT_FALSE(engine::Application::openedLinks().empty());
  EXPECT_EQ(engine::Application::openedLinks().back(), "market://details?id=com.one");
}

TEST_F(IconWidgetTest, HidesItselfWithoutIconsOrWithAdsOff) {
  place();
  h.step();
  EXPECT_FALSE(widget->activeInHierarchy());  // empty list

  cacheIcons({"com.one"});
  AdIDs::Ads_Off = true;
  // The widget hid itself in the first part and has to be switched on again. With an icon now
  // cached, the ads switch is what hides it this time.
  widget->setActive(true);
  h.step();
  EXPECT_FALSE(widget->activeInHierarchy());
}

TEST_F(IconWidgetTest, WithoutAdmobAWidgetWithACrossHidesAndOneWithoutShowsItsIcon) {
  cacheIcons({"com.one", "com.two"});
  // Set before the widget is placed, as the choice is made when it is shown.
  AdIDs::Check_AB = false;
  place(/*cross=*/true);
  h.step();
  EXPECT_FALSE(widget->activeInHierarchy());

  place(/*cross=*/false);
  h.step();
  EXPECT_TRUE(widget->activeInHierarchy());
  EXPECT_TRUE(display()->enabled());
  // Having no cross, it stays visible with its icon but does not rotate.
  EXPECT_FALSE(shower->AdiconSwitch);
}

TEST_F(IconWidgetTest, ANonRotatingWidgetStartsItsRotationOnTheThirdShowing) {
  cacheIcons({"com.one", "com.two"});
  place(/*cross=*/false, /*child=*/false);  // no child: the rotation stays off
  h.step();
  EXPECT_FALSE(shower->AdiconSwitch);
  EXPECT_EQ(shower->loopturn, 1);
  // Switching the object off and on counts as a new showing. With the rotation off, loopturn goes
  // from 1 to 2 over the first two showings and only the third draws the next icon.
  widget->setActive(false);
  widget->setActive(true);
  h.step();
  EXPECT_EQ(shower->loopturn, 2);
  // Still empty: no next icon has been drawn yet.
  EXPECT_TRUE(shower->tempChild_iconurl.empty());
  // The third showing finds loopturn at 2: it resets it and draws the next icon.
  widget->setActive(false);
  widget->setActive(true);
  h.step();
  EXPECT_EQ(shower->loopturn, 0);
  EXPECT_FALSE(shower->tempChild_iconurl.empty());
}

TEST_F(IconWidgetTest, RotatesToTheNextCachedIconInRealTime) {
  cacheIcons({"com.one", "com.two", "com.three"});
  place();
  h.step();
  engine::Time::setTimeScale(0);  // a pause does not stop the rotation
  // A copy, because the member is overwritten when the next icon takes over.
  const std::string first = shower->temp_addpackage;
  bool changed = false;
  // At most 720 frames, twelve seconds at sixty frames a second; the loop stops at the first
  // change, so the exact rotation time is not pinned.
  for (int i = 0; i < 60 * 12 && !changed; ++i) {
    h.step();
    changed = shower->temp_addpackage != first;
  }
  EXPECT_TRUE(changed);
  EXPECT_TRUE(display()->enabled());
}

TEST_F(IconWidgetTest, OneLinkRotatesIntoItself) {
  cacheIcons({"com.only"});
  place();
  h.stepSeconds(8);
  // With a single entry the next icon is the same one again: current and upcoming package agree,
  // and the widget neither empties nor hides.
  EXPECT_EQ(shower->temp_addpackage, "com.only");
  EXPECT_EQ(shower->tempChild_addpackage, "com.only");
  EXPECT_TRUE(widget->activeInHierarchy());
}

TEST_F(IconWidgetTest, TheCloseControlHidesItForTenSecondsOfGameTime) {
  cacheIcons({"com.one"});
  place();
  h.step();
  shower->OnCrossbtn();
  EXPECT_FALSE(widget->activeInHierarchy());
  engine::Time::setTimeScale(0);
  // Fifteen seconds of frames at time scale 0 add nothing to the wait.
  h.stepSeconds(15);
  EXPECT_FALSE(widget->activeInHierarchy());  // paused: game time stands still
  engine::Time::setTimeScale(1);
  // 9.5 seconds of game time are still short of ten; the 0.6 that follow make 10.1 and bring the
  // widget back. The margins on both sides absorb the rounding to whole frames.
  h.stepSeconds(9.5);
  EXPECT_FALSE(widget->activeInHierarchy());
  h.stepSeconds(0.6);
  EXPECT_TRUE(widget->activeInHierarchy());
}

TEST_F(IconWidgetTest, BytesThatAreNoImageShowNothing) {
  AdIDs::Iconlist = {server.url("/img/x/com.bad.png")};
  std::ofstream(cacheFile("com.bad", "#icon"), std::ios::binary) << "not an image at all";
  // Claims that an icon is ready, so the widget does try the file and fails only at decoding it.
  AdIDs::icon_firstload = true;
  place();
  h.step();
  // The image is switched off rather than left drawing without a texture.
  EXPECT_FALSE(display()->enabled());
  EXPECT_TRUE(fs::exists(cacheFile("com.bad", "#icon")));  // the cache keeps what it was given
}

// [SECTION] The full-screen promotion

class FullScreenTest : public PromotionTest {
 protected:
  // Set whenever the promotion scene is built and dangling once that scene closes, so tests use it
  // only while isOpen() holds.
  FullScreen_IntersController* controller = nullptr;

  void SetUp() override {
    // The base has to run first: it resets the switches and sets up the data directory that the
    // cached picture goes into.
    PromotionTest::SetUp();
    h.addScene("Menu", [](engine::Scene& s) { s.createObject("Menu"); });
    h.addScene("FullScrenInstertitial", [this](engine::Scene& s) {
      GameObject* go = s.createObject("Picture");
      go->addComponent<engine::Image>();
      controller = go->addComponent<FullScreen_IntersController>();
    });
    // Loaded first so that a scene remains when the promotion closes.
    h.load("Menu");
  }
  void open() {
    // Additive, as the promotion lies over the running screen instead of replacing it.
    engine::Scenes().loadAdditive("FullScrenInstertitial");
    // Two frames are enough for the controller to start and, when it declines to show, for its
    // scene to be unloaded again.
    h.step(2);
  }
  bool isOpen() { return engine::Scenes().findLoaded("FullScrenInstertitial") != nullptr; }
};

TEST_F(FullScreenTest, ShowsTheCachedPictureAndTheBackKeyClosesIt) {
  AdIDs::FullInst_list = {server.url("/img/x/com.full.png")};
  std::ofstream(cacheFile("com.full", "%fulladd"), std::ios::binary) << bmp(5, 5, 1, 1, 200);
  AdIDs::fullinters_firstload = true;
  open();
  ASSERT_TRUE(isOpen());
  auto* picture = controller->gameObject().getComponent<engine::Image>();
  EXPECT_TRUE(picture->enabled());
  controller->on_ClickAdButton();
  EXPECT_EQ(engine::Application::openedLinks().back(), "market://details?id=com.full");
  // The same two frames in which a closing promotion would be gone, so still being open afterwards
  // means that the click did not close it.
  h.step(2);
  EXPECT_TRUE(isOpen());  // the store button leaves it open
  // The key is held for one full frame before its release, so the controller sees it go down.
  h.key(engine::Key::Escape, true);
  h.step();
  h.key(engine::Key::Escape, false);
  h.step(2);
  EXPECT_FALSE(isOpen());
}

TEST_F(FullScreenTest, ClosesAtOnceWhenPromotionIsOffOrNotReady) {
  AdIDs::checkAdIcon = false;
  open();
  EXPECT_FALSE(isOpen());
  // Each switch is put back before the next one is turned, so no refusal can be owed to the switch
  // of an earlier round.
  AdIDs::checkAdIcon = true;
  AdIDs::is_ParsingDone = false;
  open();
  EXPECT_FALSE(isOpen());
  AdIDs::is_ParsingDone = true;
  AdIDs::Ads_Off = true;
  open();
  EXPECT_FALSE(isOpen());
}

}  // namespace
