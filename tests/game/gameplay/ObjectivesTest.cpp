// Objectives: counting the targets, the success report, archery levels won by the last of
// the two reports, objectives in a row with a fade, and the hint text.

#include "tests/game/gameplay/GameplayFixture.h"

namespace gameplaytest {
namespace {

using engine::Settings;

// Follows one Kill objective from the load to the reward. The HUD takes its number from the
// objective's list before the start, while Enemies stays 0 until play() fills it.
TEST_F(GameplayTest, AKillObjectiveCountsItsTargetsAndReportsSuccessOnce) {
  objectiveLists = killLevels(std::vector<int>(50, 5));
  enter(8);
  EXPECT_EQ(s.objectives->Enemies, 0) << "0 before the objectives start";
  h->step(1);
  EXPECT_EQ(s.counter->text, "5") << "the HUD shows what is to be hit from the start, not 0";
  play();
  EXPECT_EQ(s.objectives->Enemies, 5);
  // Level 8 is logged as index 7.
  EXPECT_TRUE(testkit::Harness::logged("current level : 7 enemies : 5"));
  h->step(1);
  EXPECT_EQ(s.counter->text, "5");
  for (int i = 0; i < 4; ++i) s.objectives->EnemyKilled();
  EXPECT_FALSE(s.controller->isInvoking("OnSuccess"));
  s.objectives->EnemyKilled();
  EXPECT_TRUE(s.controller->isInvoking("OnSuccess"));
  s.objectives->EnemyKilled();  // a sixth report is ignored
  EXPECT_EQ(s.objectives->Enemies, 0);
  EXPECT_EQ(s.objectives->Progress, 1);
  // Success is delayed by one second, so 1.1 s is enough for the panel and the coins.
  h->stepSeconds(1.1);
  EXPECT_TRUE(s.success->activeSelf());
  EXPECT_EQ(Settings::getInt("coinscore"), 200);
  // Six reports leave five log lines: the ignored one isn't logged either.
  EXPECT_EQ(testkit::Harness::loggedCount("killed"), 5);
}

TEST_F(GameplayTest, AKillReportDuringTheIntroCompletesTheObjectiveAtOnce) {
  enter(8);
  // play() is avoided here because it would start the objectives and set Enemies to 3. With
  // Enemies still 0, the report finds nothing left to count, completes the objective and doesn't
  // go below 0.
  s.controller->StartGame();
  s.objectives->EnemyKilled();
  EXPECT_EQ(s.objectives->Enemies, 0);
  EXPECT_TRUE(s.controller->isInvoking("OnSuccess"));
  h->step(1);
  EXPECT_EQ(s.counter->text, "0");
}

TEST_F(GameplayTest, ALevelIndexOutsideTheListsIgnoresKillReports) {
  objectiveLists = killLevels({3, 3});
  // Level 9 is index 8, while the lists end at index 1.
  enter(9);
  play();
  s.objectives->EnemyKilled();
  EXPECT_FALSE(s.objectives->Started);
  EXPECT_FALSE(s.controller->isInvoking("OnSuccess"));
  EXPECT_TRUE(s.objectives->isInvoking("setcheck")) << "the impact gate is still scheduled";
  s.objectives->Progressed();  // no objectives to move on to: no success either
  EXPECT_FALSE(s.controller->isInvoking("OnSuccess"));
}

TEST_F(GameplayTest, ArcheryLevelsAreWonByWhicheverReportComesLast) {
  for (bool goalFirst : {false, true}) {
    SCOPED_TRACE(goalFirst ? "goal first" : "targets first");
    // The second pass would otherwise end at 400 coins and hide whether the level was paid once.
    Settings::setInt("coinscore", 0);
    enter(46, 8, 1);
    play();
    // The goal is reported in two steps: the flag must be set first, because HitArcherTarget() is
    // the call that acts on it.
    auto goal = [&] {
      s.levels->archerObjectiveAchived = true;
      s.objectives->HitArcherTarget();
    };
    if (goalFirst) goal();
    for (int i = 0; i < 3; ++i) s.objectives->EnemyKilled();
    // Three kills finish the Kill objective, but in mode 8 they win only if the goal was reported
    // before them.
    EXPECT_EQ(s.controller->isInvoking("OnSuccess"), goalFirst);
    if (!goalFirst) goal();
    EXPECT_TRUE(s.controller->isInvoking("OnSuccess"));
    // Hits after the goal keep reporting it; the level is completed once.
    s.objectives->HitArcherTarget();
    h->stepSeconds(1.1);
    EXPECT_TRUE(s.success->activeSelf());
    // 200 and not 400 coins: the additional hit didn't complete the level again.
    EXPECT_EQ(Settings::getInt("coinscore"), 200);
  }
}

// Same level as in the archery test but in mode 1, and the goal is never reported, so the three
// kills must be enough.
TEST_F(GameplayTest, OutsideTheArcheryModeTheKillObjectiveAloneWins) {
  enter(46, 1, 1);
  play();
  for (int i = 0; i < 3; ++i) s.objectives->EnemyKilled();
  EXPECT_TRUE(s.controller->isInvoking("OnSuccess"));
}

TEST_F(GameplayTest, ObjectivesInARowSwitchBehindAFade) {
  Level lv;
  Objective secure;
  secure.type = ObjectiveTypes::Secure;
  Objective kill;
  kill.type = ObjectiveTypes::Kill;
  engine::GameObject *first = nullptr, *second = nullptr, *keep = nullptr;
  engine::Image* fade = nullptr;
  // The builder captures the locals by reference and runs during load(), so they have to be
  // declared before it and live until then.
  h->addScene("Chain", [&](engine::Scene& sc) {
    build();
    first = engine::GameObject::create("FirstTarget");
    keep = engine::GameObject::create("KeptObject");
    second = engine::GameObject::create("SecondTarget");
    second->setActive(false);
    Level l;
    Objective a = secure;
    // The flag decides what happens to an object when its objective ends: `first` is marked true
    // and disappears, `keep` is marked false and stays.
    a.AsociatedObjects = {{true, first}, {false, keep}};
    Objective b = kill;
    // The entry without an object still counts as a target, which is why Enemies reads 2 after the
    // switch.
    b.AsociatedObjects = {{false, second}, {false, nullptr}};
    l.All = {a, b};
    // Must follow build(), which has just assigned the fixture's own lists.
    s.objectives->AllObjectives = {l};
    fade = engine::GameObject::create("Fade")->addComponent<engine::Image>();
    fade->color = engine::Color{0, 0, 0, 0};
    fade->gameObject().setActive(false);
    s.objectives->toFade = fade;
    (void)sc;
  });
  engine::Settings::setInt("CurrentLevel", 1);
  GlobalScripts::CurrLevelIndex = 0;
  h->load("Chain");
  h->step(2);
  play();
  s.objectives->EnemyKilled();  // not a Kill objective: nothing
  EXPECT_EQ(s.objectives->Progress, 0);
  s.objectives->Progressed();
  EXPECT_TRUE(fade->gameObject().activeSelf());
  // 0.5 s is still inside the fade to black and nothing may have changed. After 1.1 s in total the
  // objects have been swapped, and another 1.1 s later the fade is over.
  h->stepSeconds(0.5);
  EXPECT_TRUE(first->activeSelf()) << "the switch waits for the black screen";
  h->stepSeconds(0.6);
  EXPECT_FALSE(first->activeSelf());
  EXPECT_TRUE(keep->activeSelf());
  EXPECT_TRUE(second->activeSelf());
  EXPECT_EQ(s.objectives->Enemies, 2);
  h->stepSeconds(1.1);
  EXPECT_FALSE(fade->gameObject().activeSelf());
  EXPECT_FALSE(s.objectives->fading);
  s.objectives->EnemyKilled();
  s.objectives->EnemyKilled();
  EXPECT_TRUE(s.controller->isInvoking("OnSuccess"));
}

TEST_F(GameplayTest, HintsShowTheirParentForTheirTime) {
  engine::Text* hint = nullptr;
  h->addScene("Hints", [&](engine::Scene&) {
    build();
    engine::GameObject* panel = engine::GameObject::create("HintPanel");
    hint = engine::GameObject::create("HintText", &panel->transform())->addComponent<engine::Text>();
    panel->setActive(false);
    s.objectives->lastcheckpointtext = hint;
  });
  h->load("Hints");
  h->step(2);
  // StartGame() is not used here, so the time scale is set by hand; in a frozen scene the delays
  // of the hints would not pass.
  engine::Time::setTimeScale(1);
  engine::GameObject& panel = hint->transform().parent()->gameObject();
  s.objectives->settextontext("Aim for the green one");
  EXPECT_EQ(hint->text, "Aim for the green one");
  // The text is set at once but the panel comes later: hidden at 0.05 s, visible at 0.15 s and
  // gone again by 5.05 s.
  h->stepSeconds(0.05);
  EXPECT_FALSE(panel.activeSelf());
  h->stepSeconds(0.1);
  EXPECT_TRUE(panel.activeSelf());
  h->stepSeconds(4.9);
  EXPECT_FALSE(panel.activeSelf());
  s.objectives->checklastobjective("Last one");
  // This hint waits much longer: it is visible 3.05 s after the call and gone by 15.05 s.
  h->stepSeconds(3.05);
  EXPECT_TRUE(panel.activeSelf());
  h->stepSeconds(12);
  EXPECT_FALSE(panel.activeSelf());
}

}  // namespace
}  // namespace gameplaytest
