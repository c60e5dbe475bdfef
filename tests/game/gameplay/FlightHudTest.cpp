// The flight mode's tally and display: kills against the total, the reload text, the weapon
// icons following the weapon, and the player's death into the failure dialog 2 s later.

#include "engine/audio/AudioSource.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/GameUI.h"
#include "kits/aircombat/DamageManager.h"
#include "kits/aircombat/PlayerController.h"
#include "kits/aircombat/WeaponLauncher.h"
#include "tests/game/gameplay/GameplayFixture.h"

namespace gameplaytest {
namespace {

using engine::GameObject;

// The pointers are borrowed from the scene that was loaded when addFlight() ran. After another
// load a new FlightHud has to be built.
struct FlightHud {
  GameManager* game;
  GameUI* ui;
  kits::PlayerController* player;
  kits::WeaponController* weapons;
  std::vector<kits::WeaponLauncher*> launchers;
  std::vector<GameObject*> icons;
};

/// The tally, the display with its texts and four icons (icon 0 shown), and a player aircraft
/// with four weapons, in the scene already loaded.
FlightHud addFlight(int totalEnemies) {
  FlightHud f{};
  f.game = GameObject::create("FlightTally")->addComponent<GameManager>();
  GameObject* hud = GameObject::create("FlightHud");
  hud->addComponent<engine::AudioSource>();
  f.ui = hud->addComponent<GameUI>();
  f.ui->totalenemies = totalEnemies;
  auto text = [hud](const char* name) {
    return GameObject::create(name, &hud->transform())->addComponent<engine::Text>();
  };
  f.ui->killedtext = text("Kills");
  f.ui->healthtext = text("Health");
  f.ui->ammotext = text("Ammo");
  f.ui->Reloadingtext = text("Reloading");
  f.ui->buttonsound = engine::AudioClip::click("icon");
  for (int i = 0; i < 4; ++i) {
    GameObject* icon = GameObject::create("Icon" + std::to_string(i), &hud->transform());
    // Icon 0 starts visible to match weapon 0, the state from which the display moves on.
    icon->setActive(i == 0);
    f.icons.push_back(icon);
    f.ui->weaponicons.emplace_back(icon);
  }
  GameObject* jet = GameObject::create("Jet");
  // 80 is the figure the health text must show, and it is low enough for a single hit of 500 to
  // kill.
  jet->addComponent<kits::DamageManager>()->HP = 80;
  f.weapons = jet->addComponent<kits::WeaponController>();
  for (int i = 0; i < 4; ++i) {
    auto* l = GameObject::create("Gun" + std::to_string(i), &jet->transform())->addComponent<kits::WeaponLauncher>();
    f.launchers.push_back(l);
    // The order of this list is the weapon index, so launchers[0] is the gun shown while
    // CurrentWeapon is 0.
    f.weapons->WeaponLists.emplace_back(l);
  }
  f.player = jet->addComponent<kits::PlayerController>();
  return f;
}

TEST_F(GameplayTest, ThreeKillsOfFiveReadThreeOverFiveWithTheirPoints) {
  enter(41, 7);
  play();
  FlightHud f = addFlight(5);
  h->step();
  EXPECT_TRUE(f.player->Active) << "the display switches the controls on";
  // Each AddScore() call counts one kill whatever its points: three calls give 3 kills and 10 + 10
  // + 50 = 70 points.
  for (int points : {10, 10, 50}) f.game->AddScore(points);
  h->step();
  EXPECT_EQ(f.ui->killedtext->text, "3/5");
  EXPECT_EQ(f.game->Score, 70);
  EXPECT_EQ(f.ui->healthtext->text, "80");
  // No frame runs between these calls, so the tally goes from 3 to 6 unseen. At the next frame 6
  // is past the total of 5 and the text is left alone.
  for (int k = 0; k < 3; ++k) f.game->AddScore(10);
  h->step();
  EXPECT_EQ(f.ui->killedtext->text, "3/5") << "past the total the text keeps its last value";
}

TEST_F(GameplayTest, TheReloadTextShowsItsProgressAndGoesAt97) {
  enter(41, 7);
  play();
  FlightHud f = addFlight(2);
  kits::WeaponLauncher* gun = f.launchers[0];
  gun->Ammo = 0;
  gun->ReloadTime = 1000;  // hold the progress where the test puts it
  struct Case {
    float process;
    bool shown;
    const char* text;
  };
  // ReloadingProcess is the share still to go: 0.42 left reads as 58% done. With 0.03 left the
  // reload stands at 97% and the text is hidden, so its wording isn't compared.
  for (const Case c : {Case{0.42f, true, "Reloading 58%"}, Case{0.03f, false, nullptr}}) {
    gun->ReloadingProcess = c.process;
    h->step();
    EXPECT_EQ(f.ui->Reloadingtext->gameObject().activeSelf(), c.shown) << c.process;
    if (c.text) {
      EXPECT_EQ(f.ui->Reloadingtext->text, c.text);
    }
  }
  gun->Ammo = 12;
  gun->ReloadingProcess = 0;
  h->step();
  EXPECT_TRUE(f.ui->ammotext->gameObject().activeSelf());
  EXPECT_EQ(f.ui->ammotext->text, "12");
  // The gun still holds 12 rounds, but with endless ammunition the count is hidden.
  gun->InfinityAmmo = true;
  h->step();
  EXPECT_FALSE(f.ui->ammotext->gameObject().activeSelf());
}

TEST_F(GameplayTest, TheWeaponIconsFollowTheWeaponStepByStep) {
  enter(41, 7);
  play();
  FlightHud f = addFlight(2);
  h->step();
  // Gives one digit per icon, icon 0 first, so "0100" means that icon 1 alone is visible.
  auto shownIcons = [&] {
    std::string s;
    for (GameObject* icon : f.icons) s += icon->activeSelf() ? '1' : '0';
    return s;
  };
  EXPECT_EQ(shownIcons(), "1000");
  f.weapons->CurrentWeapon = 1;
  h->step();
  EXPECT_EQ(shownIcons(), "0100");
  EXPECT_EQ(f.ui->i, 2);
  EXPECT_EQ(f.ui->getComponent<engine::AudioSource>()->oneShotCount(), 1u) << "the click";
  f.weapons->CurrentWeapon = 3;  // straight past 2: no icon changes until the index meets i again
  h->step(3);
  EXPECT_EQ(shownIcons(), "0100");
  f.weapons->CurrentWeapon = 2;
  h->step();
  EXPECT_EQ(shownIcons(), "0010");
  // Weapon 3 needs a frame of its own before the change to 0. As shown above, the display doesn't
  // follow a weapon change that skips a step, and from 3 the next step wraps round to 0.
  f.weapons->CurrentWeapon = 3;
  h->step();
  f.weapons->CurrentWeapon = 0;
  h->step();
  EXPECT_EQ(shownIcons(), "1000");
  EXPECT_EQ(f.ui->i, 1);
}

TEST_F(GameplayTest, ThePlayersDeathOpensTheFailureDialogTwoSecondsLater) {
  enter(41, 7);
  play();
  FlightHud f = addFlight(2);
  auto* death = f.player->gameObject().addComponent<kits::DeathHandler>();
  // The call is bound by its name, so the death reaches the tally's GameOver without the handler
  // knowing that class.
  death->onDead.add(engine::Ref<engine::Component>(f.game), "GameOver");
  h->step();
  f.player->getComponent<kits::DamageManager>()->ApplyDamage(500, nullptr);
  const double t = engine::Time::time();
  // Mode has changed before another frame runs, so the death is handled inside ApplyDamage(). The
  // time taken just above is therefore the start of the 2 s delay.
  EXPECT_EQ(f.ui->Mode, 1);
  ASSERT_TRUE(h->stepUntil([&] { return s.failed->activeSelf(); }, 3));
  // The dialog can only appear on a frame, hence the tolerance.
  EXPECT_NEAR(engine::Time::time() - t, 2.0, 0.05);
  EXPECT_EQ(engine::Time::timeScale(), 0.0f);
}

}  // namespace
}  // namespace gameplaytest
