// The weapon screen: the carousel's positions and finishes, coin purchases, the lock on a
// finish not bought, the play button's wait; the icon togglers and the model carousel.

#include "engine/ui/Text.h"
#include "game/menus/FinishLock.h"
#include "game/menus/HorseSelection.h"
#include "game/menus/weapontoggler.h"
#include "game/scenes/MenuArt.h"
#include "tests/game/menus/MenuFixture.h"

namespace menutest {
namespace {

// Fixture for the GunSelection scene. shop() searches again on each call, so a test that reopens
// the scene does not work through an old pointer; the scene has to be open before the first call.
struct ShopTest : MenuTest {
  BUY_Vehicals& shop() const { return *engine::findObjectOfType<BUY_Vehicals>(); }
  /// Which of the three description panels is on show (0: none or several).
  static int position() {
    // The flags add up as integers, so only a sum of 1 names a panel: {0,1,0} gives 2. Two panels
    // left on together give 0, which fails the position checks.
    const bool s[] = {shown("Spec1"), shown("Spec2"), shown("Spec3")};
    if (s[0] + s[1] + s[2] != 1) return 0;
    return s[0] ? 1 : s[1] ? 2 : 3;
  }
};

TEST_F(ShopTest, PurchasesArePaidFromTheCoinsAndExactlyThePriceSuffices) {
  // The rows sit on the edges of the two prices, 2500 and 4000: 2499 and 3999 are one coin short
  // and leave the balance untouched, while 6500 pays for both and ends at 0.
  const struct {
    int coins;
    bool buy2, buy3;
    int left, bought2, bought3;
    bool low;
  } cases[] = {{2499, true, false, 2499, 0, 0, true},
               {2500, true, false, 0, 1, 0, false},
               {6500, true, true, 0, 1, 1, false},
               {3999, false, true, 3999, 0, 0, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.coins);
    // Drops the purchases of the row before; the last row expects Buyed2 to be 0 although the two
    // rows above it bought that finish.
    Settings::deleteAll();
    Settings::setInt("coinscore", c.coins);
    open("GunSelection");
    EXPECT_EQ(shop().Coins->text, std::to_string(c.coins));
    if (c.buy2) shop().BuyV2();
    if (c.buy3) shop().BuyV3();
    EXPECT_EQ(Settings::getInt("coinscore"), c.left);
    EXPECT_EQ(Settings::getInt("Buyed2"), c.bought2);
    EXPECT_EQ(Settings::getInt("Buyed3"), c.bought3);
    EXPECT_EQ(shown("CoinsLow"), c.low);
  }
}

TEST_F(ShopTest, ABoughtItemsBuyControlDisappearsOnTheNextFrameAndTheBalanceOnShowFollows) {
  Settings::setInt("coinscore", 3000);
  open("GunSelection");
  ASSERT_TRUE(h->press("NextFinish1"));
  ASSERT_TRUE(h->press("NextFinish2"));
  ASSERT_TRUE(h->press("Buy2"));
  EXPECT_EQ(shop().Coins->text, "500");
  // The purchase updates the balance at once (3000 - 2500 = 500) but leaves its button active; the
  // following frame hides it, hence a check on each side of the step.
  EXPECT_TRUE(shop().Buy2->activeSelf());
  h->step(1);
  EXPECT_FALSE(shop().Buy2->activeSelf());
  ASSERT_TRUE(h->press("PrevFinish2"));
  ASSERT_TRUE(h->press("NextFinish2"));  // next2 shows Buy2 again; the frame rule hides it
  h->step(1);
  EXPECT_FALSE(shop().Buy2->activeSelf());
}

// The finish number is not the position: going forward x runs 0, 1, 2, but stepping back to the
// first position sets 3. The texture shown is finishes[x - 1], so x = 3 shows finishes[2].
TEST_F(ShopTest, TheCarouselSetsTheFinishAndWhatItShows) {
  open("GunSelection");
  const auto& finishes = menuart::gunFinishes();
  EXPECT_EQ(position(), 1);
  // x is shared by the whole class and survives a reopening of the scene, so this check needs it
  // to be 0 when the test begins.
  EXPECT_EQ(BUY_Vehicals::x, 0);
  ASSERT_TRUE(h->press("NextFinish1"));
  EXPECT_EQ(position(), 2);
  EXPECT_EQ(BUY_Vehicals::x, 1);
  EXPECT_EQ(shop().Gun->mainTexture, finishes[0]);
  ASSERT_TRUE(h->press("NextFinish2"));
  EXPECT_EQ(position(), 3);
  EXPECT_EQ(BUY_Vehicals::x, 2);
  EXPECT_EQ(shop().Gun->mainTexture, finishes[1]);
  EXPECT_FALSE(shown("NextFinish1") || shown("NextFinish2")) << "no way forward from the last";
  ASSERT_TRUE(h->press("PrevFinish2"));
  EXPECT_EQ(position(), 2);
  EXPECT_EQ(BUY_Vehicals::x, 1);
  ASSERT_TRUE(h->press("PrevFinish1"));
  EXPECT_EQ(position(), 1);
  EXPECT_EQ(BUY_Vehicals::x, 3);
  EXPECT_EQ(shop().Gun->mainTexture, finishes[2]);
  EXPECT_FALSE(shown("PrevFinish1") || shown("PrevFinish2")) << "no way back from the first";
}

TEST_F(ShopTest, TheScreenOpensOnTheFirstPositionWhateverTheFinishChosenBefore) {
  // The first visit leaves x at 2, whose lock reads Buyed2. Without this line the play button
  // would be hidden after the reopening.
  Settings::setInt("Buyed2", 1);
  open("GunSelection");
  ASSERT_TRUE(h->press("NextFinish1"));
  ASSERT_TRUE(h->press("NextFinish2"));
  open("GunSelection");
  EXPECT_EQ(position(), 1);
  EXPECT_EQ(BUY_Vehicals::x, 2) << "until a carousel button is pressed";
  EXPECT_TRUE(shown("PlayButton")) << "the 2500-coin finish is owned";
}

TEST_F(ShopTest, AFinishNotBoughtCannotBeTakenIntoPlay) {
  open("GunSelection");
  EXPECT_TRUE(shown("PlayButton"));
  ASSERT_TRUE(h->press("NextFinish1"));
  h->step(1);
  EXPECT_FALSE(shown("PlayButton"));
  EXPECT_TRUE(shown("BuyToPlay"));
  // The second position holds x = 1, and the key that unlocks it is Buyed3, not Buyed2. Writing
  // the setting directly shows that the lock follows the stored value from frame to frame, without
  // a purchase made on this screen.
  Settings::setInt("Buyed3", 1);
  h->step(1);
  EXPECT_TRUE(shown("PlayButton"));
  EXPECT_FALSE(shown("BuyToPlay"));
  // Finishes 0 and 3, the two values x takes at the first position, need no purchase; 2 stays
  // locked because Buyed2 is unset.
  EXPECT_TRUE(FinishLock::owned(0));
  EXPECT_TRUE(FinishLock::owned(3));
  EXPECT_FALSE(FinishLock::owned(2));
}

TEST_F(ShopTest, PlayWaitsSixSecondsBehindTheLoadingPanelThenStartsTheLevel) {
  // A stopped clock, as a pause would leave it. The press has to set the scale back to 1.
  engine::Time::setTimeScale(0);
  open("GunSelection");
  ASSERT_TRUE(h->press("PlayButton"));
  EXPECT_TRUE(shown("LoadingPanel"));
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);
  EXPECT_NEAR(secondsUntil("GamePlay_LS6", 8), 6.0, 0.05);
}

TEST_F(ShopTest, BackAndTheBackKeyReturnToTheSelectionScreen) {
  open("GunSelection");
  ASSERT_TRUE(h->press("BackButton"));
  h->step(1);
  EXPECT_EQ(active(), "Mission_LS6");
  open("GunSelection");
  backKey();
  h->step(1);
  EXPECT_EQ(active(), "Mission_LS6");
}

// [SECTION] The optional togglers and the model carousel, in a scene of their own

struct CarouselTest : MenuTest {
  // The scene is registered once and calls whatever content holds when it loads, so build() can
  // fill the same scene differently each time.
  CarouselTest() {
    h->addScene("Carousel", [this](engine::Scene&) { content(); });
  }
  /// Opens the carousel scene with a T over `count` items.
  template <class T>
  T* build(int count) {
    T* made = nullptr;
    // made is captured by reference and assigned while open() builds the scene, so it is set by
    // the time build() returns it.
    content = [&made, count] {
      GameObject* root = GameObject::create("Root");
      made = root->template addComponent<T>();
      for (int i = 0; i < count; ++i) {
        GameObject* item = GameObject::create("Item" + std::to_string(i), &root->transform());
        // The two kinds keep their items in differently named lists. The branch is chosen at
        // compile time, so T needs only the list it really has.
        if constexpr (std::is_same_v<T, HorseSelection>)
          made->GOList.emplace_back(item);
        else
          made->icons.emplace_back(item);
      }
    };
    open("Carousel");
    // The builder refers to a local of this call, so it must not outlive it.
    content = nullptr;
    return made;
  }
  static std::string onShow(int count) {
    std::string s;
    // One digit per item in index order: "001" means that only the third of three is on show.
    for (int i = 0; i < count; ++i) s += shown("Item" + std::to_string(i)) ? '1' : '0';
    return s;
  }
  std::function<void()> content;
};

TEST_F(CarouselTest, TheTogglersWrapAtBothEnds) {
  auto* three = build<weapontoggler>(3);
  EXPECT_EQ(onShow(3), "100");
  three->arrowbackward();
  EXPECT_EQ(three->i, 2);
  EXPECT_EQ(onShow(3), "001");
  three->arrowforward();
  EXPECT_EQ(onShow(3), "100");
  EXPECT_TRUE(engine::Log::contains("i = 0"));
}

TEST_F(CarouselTest, TheFourIconTogglerWrapsAtThree) {
  auto* four = build<weapontoggler1>(4);
  four->arrowbackward();
  EXPECT_EQ(onShow(4), "0001");
  four->arrowforward();
  EXPECT_EQ(onShow(4), "1000");
}

TEST_F(CarouselTest, TheModelCarouselClampsItsOpenCountAndWraps) {
  // With four items the last index is 3, so 7 is cut to 3, -2 is raised to 0 and 2 stays. The
  // corrected value is also written back to the setting.
  for (const auto& [stored, want] : {std::pair{7, 3}, {-2, 0}, {2, 2}}) {
    Settings::setInt("Playerselect1", stored);
    auto* c = build<HorseSelection>(4);
    EXPECT_EQ(Settings::getInt("Playerselect1"), want) << stored;
    EXPECT_EQ(c->levelOpen, want);
  }
  // Picks up the carousel of the loop's last round, where the stored count was 2; the first item
  // is on show all the same.
  auto* c = engine::findObjectOfType<HorseSelection>();
  EXPECT_EQ(onShow(4), "1000");
  c->ShowPrevious();
  EXPECT_EQ(onShow(4), "0001");
  EXPECT_EQ(Settings::getInt("SelectedHorse"), 3);
  c->ShowNext();
  EXPECT_EQ(onShow(4), "1000");
  // With four items, 9 gives index 1, the remainder of 9 / 4.
  c->ShowID(9);  // a jump past the end lands in the list
  EXPECT_EQ(onShow(4), "0100");
  h->key(engine::Key::RightArrow, true);
  h->step(1);
  EXPECT_EQ(onShow(4), "0010") << "the arrow keys step it too";
}

TEST_F(CarouselTest, AnEmptyModelCarouselShowsAndWritesNothing) {
  // The 5 tells a written 0 from a value left alone, and the 3 passed to ShowID would show up if
  // that call stored anything.
  Settings::setInt("SelectedHorse", 5);
  auto* c = build<HorseSelection>(0);
  c->ShowNext();
  c->ShowID(3);
  EXPECT_EQ(Settings::getInt("SelectedHorse"), 0) << "the start writes 0; ShowID writes nothing";
}

}  // namespace
}  // namespace menutest
