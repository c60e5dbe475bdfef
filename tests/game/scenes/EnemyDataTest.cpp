// The enemy data: what the levels of modes 5 to 7 hold, checked against the level data, and
// bad files reported without taking the levels down.

#include <fstream>

#include "game/scenes/EnemyData.h"
#include "game/scenes/EnemyLayouts.h"
#include "tests/game/scenes/SceneFixture.h"

namespace scenetest {
namespace {

TEST_F(SceneTest, EveryEnemyLevelMatchesItsLayoutAndItsObjective) {
  const EnemyData& enemies = EnemyData::shared();
  int creatures = 0, vehicles = 0, flights = 0;
  for (const EnemyLevel& e : enemies.levels) {
    SCOPED_TRACE("level " + std::to_string(e.level));
    const LevelEntry* level = data().level(e.level);
    ASSERT_NE(level, nullptr);
    // Placed creatures and spawners share one tally, so the closing check holds as long as the
    // data has either kind.
    creatures += static_cast<int>(e.creatures.size() + e.spawners.size());
    for (const VehicleData& v : e.vehicles) {
      ++vehicles;
      EXPECT_GE(v.route.size(), 2u) << v.name;
      EXPECT_GT(v.speed, 0) << v.name;
      for (const std::string& cargo : v.cargo) {
        // Matches are counted rather than stopping at the first, so a cargo name fails both when
        // no target bears it (0) and when two do (2).
        int found = 0;
        for (const TargetData& t : level->targets) found += t.name == cargo;
        EXPECT_EQ(found, 1) << v.name << " carries " << cargo;
      }
    }
    if (e.flight) {
      ++flights;
      EXPECT_FALSE(e.flight->enemies.empty());
      // Objectives are indexed from zero, so level 41 reads slot 40, and its first objective has
      // to list the gates as well as the aircraft.
      const auto& kills = data().objectives[static_cast<std::size_t>(e.level - 1)][0].AsociatedObjects;
      EXPECT_EQ(kills.size(), e.flight->enemies.size() + e.flight->gates.size())
          << "every enemy and every gate is a target of the level";
    }
  }
  EXPECT_GT(creatures, 0);
  EXPECT_GT(vehicles, 0);
  EXPECT_EQ(flights, 5);
}

TEST_F(SceneTest, BrokenEnemyDataIsReportedAndALevelWithoutEnemiesBuildsNone) {
  const fs::path levels = dir / "levels";
  fs::create_directories(levels);
  // The folder exists but is still empty, so this load fails at reading the file and has to yield
  // an empty list.
  EXPECT_TRUE(EnemyData::load(levels.string()).levels.empty());
  EXPECT_TRUE(testkit::Harness::logged("EnemyData: cannot read"));
  // The stream is a temporary, so the file is flushed and closed at the end of this statement,
  // before the next load reads it. One wrongly typed speed is expected to leave no levels at all,
  // not just to drop the vehicle.
  std::ofstream(levels / "enemies.json") << R"({"levels": [{"level": 41, "vehicles": [{"name": "T", "speed": "fast"}]}]})";
  EnemyData wrong = EnemyData::load(levels.string());
  EXPECT_TRUE(testkit::Harness::logged("has the wrong type"));
  EXPECT_TRUE(wrong.levels.empty());
  // Opening the file again truncates it, so nothing of the earlier, well-formed JSON remains.
  std::ofstream(levels / "enemies.json") << "{ not json";
  EXPECT_TRUE(EnemyData::load(levels.string()).levels.empty());
  EXPECT_TRUE(testkit::Harness::logged("is not valid JSON"));

  // A layout of a level with no enemy data builds nothing and says nothing.
  h->addScene("empty", [](engine::Scene&) {});
  h->load("empty");
  engine::GameObject* root = engine::GameObject::create("Layout");
  MadeTargets made;
  buildEnemyLayout(*root, 12, made);
  EXPECT_EQ(root->transform().childCount(), 0u);
  EXPECT_TRUE(made.empty());
}

}  // namespace
}  // namespace scenetest
