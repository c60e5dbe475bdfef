// The level data itself: every level says as many bottles as its Kill objective lists,
// can be won within its bullets and time, and the modes hold each level once, in order.

#include <fstream>

#include "game/gameplay/LevelManger.h"
#include "game/scenes/EnemyData.h"
#include "tests/game/scenes/SceneFixture.h"

namespace scenetest {
namespace {

/// Seconds a careful player needs per shot (find the target, raise the scope, hold, fire, bolt).
constexpr float kSecondsPerShot = 5;

TEST_F(SceneTest, EveryLevelIsWinnableByItsData) {
  const LevelData& d = data();
  // Asserted rather than expected, because the loop indexes these lists without a bounds check:
  // objectives by L - 1, time limits by (L - 1) % 10.
  ASSERT_EQ(d.levels.size(), 50u);
  ASSERT_EQ(d.objectives.size(), 50u);
  ASSERT_EQ(d.timeToCompleteLevels.size(), 10u);
  ASSERT_GE(d.placements.size(), 18u);
  for (int L = 1; L <= 50; ++L) {
    SCOPED_TRACE("level " + std::to_string(L));
    const LevelEntry& e = *d.level(L);
    const std::vector<ObjectiveData>& list = d.objectives[static_cast<std::size_t>(L - 1)];
    ASSERT_FALSE(list.empty());
    ASSERT_EQ(list[0].type, ObjectiveTypes::Kill);
    const int kills = static_cast<int>(list[0].AsociatedObjects.size());
    EXPECT_EQ(LevelManger::objectiveText(L), "Shoot " + std::to_string(kills) + " bottles");
    // Every listed target exists in the layout (or flies in its flight), once, and is not an archery face.
    const EnemyLevel* enemies = EnemyData::shared().level(L);
    // Counts each name over three sources: the layout's targets, the flight's pilots and its
    // gates. A name found nowhere gives 0, and one used by both a target and a pilot gives 2, so
    // both mistakes fail the check for exactly 1.
    for (const ObjectiveObjectData& o : list[0].AsociatedObjects) {
      int found = 0;
      for (const TargetData& t : e.targets)
        if (t.name == o.AObject) {
          ++found;
          EXPECT_NE(t.kind, "archery");
        }
      if (enemies && enemies->flight)
        for (const EnemyPilotData& p : enemies->flight->enemies) found += p.name == o.AObject;
      if (enemies && enemies->flight)
        for (const GateData& g : enemies->flight->gates) found += g.name == o.AObject;
      EXPECT_EQ(found, 1) << o.AObject;
    }
    const auto [mode, position] = d.modeOf(L);
    // Archery hits cost bullets and time only in mode 8; elsewhere the level's hit count is left
    // out of the sum.
    const int goal = mode == 8 ? e.hitArcherTargetLvlWise : 0;
    if (mode == 8) {
      EXPECT_GE(goal, 1);
      int faces = 0;
      for (const TargetData& t : e.targets) faces += t.kind == "archery";
      EXPECT_GE(faces, 1);
    }
    const int shots = kills + goal;
    // With 5 kills and no archery goal, for example, TotalBullets must lie between 5 and 8.
    EXPECT_GE(e.TotalBullets, shots) << "a bolt-action gun with N bullets allows N shots";
    EXPECT_LE(e.TotalBullets, shots + 3) << "and the level stays a challenge";
    // The ten limits repeat every ten levels: levels 1, 11 and 41 share index 0, and level 50 uses
    // index 9.
    const int limit = d.timeToCompleteLevels[static_cast<std::size_t>((L - 1) % 10)];
    // 5 shots need at least introDelay + 5 * 5 + 10, that is 35 seconds beyond the intro.
    EXPECT_GE(static_cast<float>(limit), d.introDelay + kSecondsPerShot * static_cast<float>(shots) + 10);
  }
}

TEST_F(SceneTest, TheEightModesHoldConsecutiveLevelsAndEveryLevelOnce) {
  const LevelData& d = data();
  ASSERT_EQ(d.modes.size(), 8u);
  // Carries on across the modes without a reset, so a gap, a repeat or a swap breaks the match;
  // after 50 levels it stands at 51.
  int next = 1;
  for (std::size_t i = 0; i < d.modes.size(); ++i) {
    EXPECT_EQ(d.modes[i].mode, static_cast<int>(i) + 1);
    ASSERT_FALSE(d.modes[i].levels.empty());
    for (int level : d.modes[i].levels) EXPECT_EQ(level, next++);
  }
  EXPECT_EQ(next, 51);
  EXPECT_EQ(d.modes[7].levels.front(), 46) << "mode 8, the archery mode, is the archery field";
}

TEST_F(SceneTest, BrokenLevelFilesAreReportedAndLeaveTheirPartEmpty) {
  const fs::path bad = dir / "levels";
  fs::create_directories(bad);
  // Each temporary stream closes at the end of its statement, so the text is on disk before the
  // load. The entry numbered 3 sits in second place, and only the entry before it is kept.
  std::ofstream(bad / "levels.json") << "{\"levels\": [ {\"level\": 1, \"TotalBullets\": 5}, {\"level\": 3} ]}";
  std::ofstream(bad / "objectives.json") << "{ not json";
  std::ofstream(bad / "timelimits.json") << "{\"timeToCompleteLevels\": [\"ten\"]}";
  const LevelData d = LevelData::load(bad.string());
  EXPECT_EQ(d.levels.size(), 1u);
  EXPECT_TRUE(d.objectives.empty());
  EXPECT_TRUE(d.timeToCompleteLevels.empty());
  EXPECT_TRUE(testkit::Harness::logged("levels.json lists level 3 where level 2 belongs"));
  EXPECT_TRUE(testkit::Harness::logged("objectives.json is not valid JSON"));
  EXPECT_TRUE(testkit::Harness::logged("has the wrong type"));
  // The test never writes placements.json, which covers the case of an absent file.
  EXPECT_TRUE(testkit::Harness::logged("cannot read " + (bad / "placements.json").string()));
}

}  // namespace
}  // namespace scenetest
