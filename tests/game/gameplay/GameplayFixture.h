/*
 * Builds the small gameplay scene the tests run in and keeps pointers to the parts they check. A
 * test first adjusts objectiveLists, timeLimits or archeryGoals, then calls enter(), which stores
 * the level, mode and position and loads GamePlay_LS6. That load runs build(), which creates the
 * objects, hands them the three lists and refills the MiniScene. The scene then stands frozen
 * until play() starts the game and the objectives. Changes to the lists after enter() have no
 * effect until the next load.
 */
#pragma once
// A small gameplay scene built by hand: the play controller, the dialogs with plain panel
// objects, the objectives, the countdown and a level manager without level content, in a
// temporary data directory, with the run's class-wide values reset.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <memory>

#include "engine/platform/Paths.h"
#include "engine/platform/Settings.h"
#include "engine/ui/Text.h"
#include "game/menus/BUY_Vehicals.h"
#include "game/gameplay/GameDialogs_LS6.h"
#include "game/gameplay/GameManager_LS6.h"
#include "game/gameplay/GlobalScripts.h"
#include "game/gameplay/LevelManger.h"
#include "game/menus/ModeWiseLvlSelection.h"
#include "game/gameplay/ObjectiveHandler.h"
#include "game/gameplay/ShootingHooks.h"
#include "game/gameplay/TimeController.h"
#include "tests/game/RunValues.h"
#include "tests/testkit/Harness.h"

namespace gameplaytest {

namespace fs = std::filesystem;

using gametest::resetRunValues;

/// What the hand-built scene holds; filled by the builder at each load.
struct MiniScene {
  LevelManger* levels = nullptr;
  GameManager_LS6* controller = nullptr;
  GameDialogs_LS6* dialogs = nullptr;
  ObjectiveHandler* objectives = nullptr;
  TimeController* timer = nullptr;
  engine::GameObject *success = nullptr, *failed = nullptr, *paused = nullptr, *pauseBtn = nullptr,
                     *playButton = nullptr, *timeUp = nullptr;
  engine::Text *counter = nullptr, *coins = nullptr, *timeUpText = nullptr, *archeryTotal = nullptr;
  // Number of the build that filled this struct, taken from the fixture's own counter.
  int builds = 0;
};

struct GameplayTest : ::testing::Test {
  GameplayTest() {
    dir = fs::temp_directory_path() / ("shardshot-gameplay-" + std::to_string(::getpid()) + "-" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
    engine::Paths::setDataDir(dir.string());
    resetRunValues();
    // The harness starts only after the data directory is set and the class-wide values are reset,
    // so it can't pick up what another test left behind.
    h = std::make_unique<testkit::Harness>();
    // The empty scenes are there as targets, so that a control which opens a menu has a scene to
    // load and a test can check the active name.
    h->addScene("StartUp", [](engine::Scene&) {});
    h->addScene("MainMenu_LS6", [](engine::Scene&) {});
    h->addScene("Mission_LS6", [](engine::Scene&) {});
    h->addScene("GunSelection", [](engine::Scene&) {});
    // The builder runs at every load, restarts included, and reads the fixture's lists as they
    // stand at that moment.
    h->addScene("GamePlay_LS6", [this](engine::Scene&) { build(); });
  }
  ~GameplayTest() override {
    // The harness goes first, while its data directory still exists. The class-wide values are
    // reset once more at the end, so that tests outside this fixture don't inherit them.
    h.reset();
    engine::Paths::setDataDir("");
    fs::remove_all(dir);
    resetRunValues();
  }

  /// The objectives of every level index: `kills[i]` targets in one Kill objective.
  std::vector<Level> killLevels(const std::vector<int>& kills) {
    std::vector<Level> out;
    for (int n : kills) {
      Level lv;
      Objective o;
      o.type = ObjectiveTypes::Kill;
      // The targets are empty entries without an object, since only their number matters: {3, 3}
      // gives two levels with three targets each.
      o.AsociatedObjects.resize(static_cast<std::size_t>(n));
      lv.All.push_back(o);
      out.push_back(lv);
    }
    return out;
  }

  void build() {
    using engine::GameObject;
    // Drops the pointers into the previous scene before any new one is stored.
    s = MiniScene{};
    // The fixture's counter survives the reset of s, so a test can compare it before and after an
    // action to count the loads.
    s.builds = ++builds;
    auto text = [](const char* name, GameObject* parent = nullptr) {
      return GameObject::create(name, parent ? &parent->transform() : nullptr)->addComponent<engine::Text>();
    };
    auto hidden = [](const char* name) {
      GameObject* go = GameObject::create(name);
      go->setActive(false);
      return go;
    };
    s.levels = GameObject::create("LevelManager")->addComponent<LevelManger>();
    s.levels->hitArcherTargetLvlWise = archeryGoals;
    s.counter = text("TargetCount");
    s.levels->texttarget = s.counter;
    s.controller = GameObject::create("GameManager")->addComponent<GameManager_LS6>();
    s.dialogs = GameObject::create("GameDialogs")->addComponent<GameDialogs_LS6>();
    s.success = hidden("SuccessPanel");
    s.failed = hidden("FailedPanel");
    s.paused = hidden("PausedPanel");
    s.playButton = hidden("PlayPanel");
    s.pauseBtn = hidden("PauseBtn");
    s.dialogs->successPanel = s.success;
    s.dialogs->failedPanel = s.failed;
    s.dialogs->pausedPanel = s.paused;
    s.dialogs->PauseBtn = s.pauseBtn;
    s.controller->PlayButton = s.playButton;
    s.coins = text("Coins");
    s.dialogs->Coins = s.coins;
    GameObject* archery = GameObject::create("ArcheryCounter");
    s.dialogs->archerTargetCountObj = archery;
    // The total hangs under the counter object, so hiding that parent hides the text as well;
    // tests therefore ask for activeInHierarchy().
    s.archeryTotal = text("HitTotal", archery);
    s.dialogs->archerTargetTotalText = s.archeryTotal;
    s.objectives = GameObject::create("ObjectiveHandler")->addComponent<ObjectiveHandler>();
    s.objectives->AllObjectives = objectiveLists;
    s.timer = GameObject::create("TimeController")->addComponent<TimeController>();
    s.timer->timeToCompleteLevels = timeLimits;
    s.timer->timecounterText = text("TimeCounter");
    s.timeUp = hidden("TimeUpPanel");
    s.timeUpText = text("TimeUpText", s.timeUp);
    s.timer->TimeUptext = s.timeUpText;
  }

  /// Loads the scene for level `level` of `mode` at 1-based `position`, then steps past the freeze.
  void enter(int level, int mode = 1, int position = 1) {
    engine::Settings::setInt("CurrentLevel", level);
    // CurrentLevel counts from 1 and CurrLevelIndex from 0, so level 7 is index 6. Both must be
    // set before the load, as the scene's components read them when they start.
    GlobalScripts::CurrLevelIndex = level - 1;
    ModeWiseLvlSelection::currentMode = mode;
    // A mode without a stored position yields null, and `position` is then ignored.
    if (int* p = ModeWiseLvlSelection::modePosition(mode)) *p = position;
    h->load("GamePlay_LS6");
    h->step(2);
  }
  /// Play, and the objectives started (as the intro would).
  void play() {
    // StartGame() alone lets time run but leaves the objectives unstarted; a test that needs the
    // state during the intro calls just that.
    s.controller->StartGame();
    s.objectives->InitObjeiveMech();
  }
  std::string settingsFile() const { return (dir / "settings.json").string(); }

  fs::path dir;
  std::unique_ptr<testkit::Harness> h;
  MiniScene s;
  int builds = 0;
  std::vector<Level> objectiveLists = killLevels(std::vector<int>(50, 3));
  // Indexed by slot, (level - 1) % 10: levels 4, 14 and 24 share the 65 s at index 3. The 600 s
  // elsewhere keep the countdown from ending an unrelated test.
  std::vector<int> timeLimits = {600, 600, 600, 65, 600, 600, 600, 600, 600, 600};
  // Indexed by level index, so the goal of level 4 is archeryGoals[3].
  std::vector<int> archeryGoals = std::vector<int>(50, 2);
};

}  // namespace gameplaytest
