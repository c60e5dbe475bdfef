#pragma once
// A small shooting scene built by hand for the target classes: the objectives with one Kill
// objective, the level manager with the archery goals, the play controller and its dialogs
// (a failure panel to watch), the scene's sounds with their sources, the glass sound object,
// in a temporary data directory.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <memory>

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/platform/Paths.h"
#include "engine/platform/Settings.h"
#include "engine/ui/Text.h"
#include "game/gameplay/GameDialogs_LS6.h"
#include "game/gameplay/GameManager_LS6.h"
#include "game/gameplay/LevelManger.h"
#include "game/gameplay/ObjectiveHandler.h"
#include "game/menus/ModeWiseLvlSelection.h"
#include "game/shooting/SoundsBottleShooting.h"
#include "game/shooting/bullethitsound.h"
#include "tests/testkit/Harness.h"

namespace targetstest {

namespace fs = std::filesystem;
using engine::GameObject;
using engine::vec3;

struct TargetsTest : ::testing::Test {
  TargetsTest() {
    dir = fs::temp_directory_path() / ("shardshot-targets-" + std::to_string(::getpid()) + "-" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
    engine::Paths::setDataDir(dir.string());
    ModeWiseLvlSelection::currentMode = 0;
    h = std::make_unique<testkit::Harness>();
  }
  ~TargetsTest() override {
    h.reset();
    engine::Paths::setDataDir("");
    fs::remove_all(dir);
    ModeWiseLvlSelection::currentMode = 0;
  }

  static engine::AudioClipRef clip(const char* name) { return engine::AudioClip::tone(440, 0.2f, 0.5f, name); }

  /// Builds and loads the scene: the central pieces, then `extra`; steps two frames; runs the
  /// game (as Play does) and starts the objectives with `kills` targets.
  void load(const std::function<void()>& extra = {}, int kills = 3) {
    const std::string name = "Targets" + std::to_string(loads++);
    h->addScene(name, [this, extra, kills](engine::Scene&) {
      objectives = GameObject::create("ObjectiveHandler")->addComponent<ObjectiveHandler>();
      Level lv;
      Objective o;
      o.type = ObjectiveTypes::Kill;
      o.AsociatedObjects.resize(static_cast<std::size_t>(kills));
      lv.All.push_back(o);
      objectives->AllObjectives.push_back(lv);
      levels = GameObject::create("LevelManager")->addComponent<LevelManger>();
      levels->hitArcherTargetLvlWise = {3};
      controller = GameObject::create("GameManager")->addComponent<GameManager_LS6>();
      dialogs = GameObject::create("GameDialogs")->addComponent<GameDialogs_LS6>();
      failed = GameObject::create("FailedPanel");
      failed->setActive(false);
      dialogs->failedPanel = failed;
      dialogs->archerTargetCountText = GameObject::create("HitCount")->addComponent<engine::Text>();
      dialogs->archerTargetHitScore = GameObject::create("HitScore")->addComponent<engine::Text>();

      GameObject* soundObject = GameObject::create("SoundsBottleShooting");
      soundObject->addComponent<engine::AudioSource>();
      sounds = soundObject->addComponent<SoundsBottleShooting>();
      sounds->AppreciationSoundAry = {clip("praise_a"), clip("praise_b")};
      sounds->clapSound = clip("clap");
      sounds->GirlKilled = clip("cry");
      sounds->ten_Points = clip("ten");
      sounds->eight_Points = clip("eight");
      sounds->six_Points = clip("six");
      sounds->four_Points = clip("four");
      sounds->two_Points = clip("two");
      sounds->archerSoundObj = GameObject::create("ArcherSound")->addComponent<engine::AudioSource>();
      praiseSource = GameObject::create("GirlData")->addComponent<engine::AudioSource>();
      GameObject* glassObject = GameObject::create("GlassSound");
      glassSource = glassObject->addComponent<engine::AudioSource>();
      glassObject->addComponent<bullethitsound>()->glasssound = clip("glass");
      if (extra) extra();
    });
    h->load(name);
    h->step(2);
    engine::Time::setTimeScale(1);  // the play controller waits behind Play with the game frozen
    objectives->InitObjeiveMech();
  }

  fs::path dir;
  int loads = 0;
  std::unique_ptr<testkit::Harness> h;
  ObjectiveHandler* objectives = nullptr;
  LevelManger* levels = nullptr;
  GameManager_LS6* controller = nullptr;
  GameDialogs_LS6* dialogs = nullptr;
  GameObject* failed = nullptr;
  SoundsBottleShooting* sounds = nullptr;
  engine::AudioSource* praiseSource = nullptr;
  engine::AudioSource* glassSource = nullptr;
};

}  // namespace targetstest
