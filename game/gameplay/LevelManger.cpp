/*
 * Builds the scene for the stored level number while it wakes. onWake publishes the shared
 * pointer, then runs StartGame for the environment and the player's placement, and Active_Levels
 * for the target layout, the objective text and the sky. Some level ranges get the player's
 * heading only from a call delayed by one second. onStart then hands the gun its bullet count, and
 * onUpdate copies the remaining target count from ObjectiveHandler to the screen. The building
 * steps read the level number from the settings themselves, and a number outside 1 to 50 builds
 * nothing.
 */
#include "game/gameplay/LevelManger.h"

#include <array>
#include <nlohmann/json.hpp>

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/Settings.h"
#include "game/menus/ModeWiseLvlSelection.h"
#include "game/gameplay/ObjectiveHandler.h"
#include "game/gameplay/ShootingHooks.h"

engine::Ref<LevelManger> LevelManger::Inatance;

namespace {

// Objective text target counts and sky indices of levels 1..50.
constexpr std::array<int, 50> kBottles = {3, 5, 6, 5, 6, 4, 6, 5, 5, 5, 4, 6, 10, 6, 10, 4, 6, 10, 8, 5,
                                          5, 4, 10, 10, 3, 5, 7, 6, 5, 11, 4, 6, 10, 8, 5, 5, 4, 10, 10, 14,
                                          2, 3, 2, 3, 4, 4, 4, 5, 5, 5};
// A list shorter than 50 would still compile, with 0 in the remaining places, so a change in the
// number of levels has to reach both tables.
constexpr std::array<int, 50> kSky = {0, 1, 2, 3, 4, 0, 1, 2, 3, 4, 0, 1, 2, 3, 4, 5, 5, 5, 5, 5, 5, 5, 5, 5, 3,
                                      3, 3, 3, 3, 3, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5};

// A missing setting gives 0, which lies in no level range, so StartGame and Active_Levels then
// change nothing.
int currentLevelNumber() { return engine::Settings::getInt("CurrentLevel", 0); }

bool inRange(int v, int lo, int hi) { return v >= lo && v <= hi; }

}  // namespace

// The table starts at level 1, so level 13 reads entry 12 and gives "Shoot 10 bottles".
std::string LevelManger::objectiveText(int level) {
  if (!inRange(level, 1, 50)) return {};
  return "Shoot " + std::to_string(kBottles[static_cast<std::size_t>(level - 1)]) + " bottles";
}

int LevelManger::skyIndex(int level) {
  return inRange(level, 1, 50) ? kSky[static_cast<std::size_t>(level - 1)] : -1;
}

// Level 27 and levels 31 to 39 are the exceptions. Level 40 shares environment 6 with the latter
// but goes under its spawn object again.
LevelManger::LayoutPlacement LevelManger::layoutPlacement(int level) {
  if (level == 27) return LayoutPlacement::OwnPose;
  if (inRange(level, 31, 39)) return LayoutPlacement::AtSpawn;
  return LayoutPlacement::UnderSpawn;
}

const engine::MethodTable& LevelManger::methods() const {
  static const auto table = engine::MethodTable::of<LevelManger>("LevelManger", [](auto& t) {
    t.call("StartGame", &LevelManger::StartGame);
    t.call("Active_Levels", &LevelManger::Active_Levels);
    // StartGame passes this name to invoke as a string, so the two must change together.
    t.call("RotationPlayerLvl_11", &LevelManger::RotationPlayerLvl_11);
    t.call("playSound", &LevelManger::playSound);
  });
  return table;
}

void LevelManger::onWake() {
  Inatance = this;
  engine::log("Current lvl from mode script = " + std::to_string(ModeWiseLvlSelection::currentLvl));
  engine::log("Current mode from mode script = " + std::to_string(ModeWiseLvlSelection::currentMode));
  engine::log("Annoying current lvl is " + std::to_string(currentLevelNumber()));
  // StartGame comes first because Active_Levels, on level 3, shifts the player relative to where
  // he then stands.
  StartGame();
  Active_Levels();
}

void LevelManger::onDestroy() {
  // If another manager has woken in the meantime, the pointer is already its own and must stay.
  if (Inatance.get() == this) Inatance.reset();
}

// Gives nullptr for an index outside the list, so callers cover that and an unset entry with one
// check.
engine::GameObject* LevelManger::placement(int index) const {
  if (index < 0 || index >= static_cast<int>(PlayerPositionLevelVise.size())) return nullptr;
  return PlayerPositionLevelVise[static_cast<std::size_t>(index)].get();
}

void LevelManger::copyEnvironment(int index) const {
  if (index < 0 || index >= static_cast<int>(Environments.size())) return;
  if (const engine::TemplateRef& t = Environments[static_cast<std::size_t>(index)]) t->instantiateAtOrigin();
}

void LevelManger::setTemplateActive(int index, bool on) const {
  if (index < 0 || index >= static_cast<int>(Environments.size())) return;
  if (const engine::TemplateRef& t = Environments[static_cast<std::size_t>(index)]) t->setActive(on);
}

// Changes nothing unless both the player and the placement exist. Without withRotation the player
// keeps his present heading until RotationPlayerLvl_11 turns him.
void LevelManger::placePlayer(int index, bool withRotation) const {
  engine::GameObject* player = Player.get();
  engine::GameObject* at = placement(index);
  if (!player || !at) return;
  player->transform().setPosition(at->transform().position());
  if (withRotation) player->transform().setRotation(at->transform().rotation());
}

// The ranges do not overlap, so at most one branch runs. Environment and placement numbers match
// up to level 30 and part after that: levels 31 to 40 pair environment 6 with placement 7, levels
// 41 to 45 pair environment 7 with placement 16.
void LevelManger::StartGame() {
  auto hideGirl = [this] {
    if (engine::GameObject* g = GirlObject.get()) g->setActive(false);
  };
  const int L = currentLevelNumber();
  if (inRange(L, 1, 5)) {
    copyEnvironment(0);
    placePlayer(0, true);
    engine::log("Env1");
  } else if (inRange(L, 6, 10)) {
    copyEnvironment(1);
    placePlayer(1, true);
    engine::log("Env2");
  } else if (inRange(L, 11, 15)) {
    copyEnvironment(2);
    placePlayer(2, false);
    // The position is set now and the heading a second later, when the delayed call picks it from
    // the level number.
    invoke("RotationPlayerLvl_11", 1.0f);
    engine::log("Env3");
  } else if (inRange(L, 16, 20)) {
    copyEnvironment(3);
    placePlayer(3, true);
    engine::log("Env4");
  } else if (inRange(L, 21, 25)) {
    copyEnvironment(4);
    placePlayer(4, true);
  } else if (inRange(L, 26, 30)) {
    hideGirl();  // before the environment is copied
    copyEnvironment(5);
    placePlayer(5, false);
    invoke("RotationPlayerLvl_11", 1.0f);
    engine::log("player ki position");
  } else if (inRange(L, 31, 40)) {
    copyEnvironment(6);
    placePlayer(7, true);  // placement 6 is not used
  } else if (inRange(L, 41, 45)) {
    copyEnvironment(7);
    setTemplateActive(7, true);
    placePlayer(16, false);
    invoke("RotationPlayerLvl_11", 1.0f);
    hideGirl();
    engine::log("hahahahah2222222");
  } else if (inRange(L, 46, 50)) {
    copyEnvironment(8);
    setTemplateActive(7, false);
    setTemplateActive(8, true);
    placePlayer(17, false);
    invoke("RotationPlayerLvl_11", 1.0f);
    hideGirl();
    engine::log("hahahahah2222222");
  }
}

// Turns to placement 2 first and then, for the levels listed, to their own placement, so the last
// turn counts. Level 13 matches no branch and keeps heading 2, while level 28 ends on heading 5. A
// missing placement leaves the heading from the step before.
void LevelManger::RotationPlayerLvl_11() {
  engine::GameObject* player = Player.get();
  if (!player) return;
  auto turnTo = [player, this](int index) {
    if (engine::GameObject* at = placement(index)) player->transform().setRotation(at->transform().rotation());
  };
  turnTo(2);
  const int L = currentLevelNumber();
  if (inRange(L, 25, 30)) {
    turnTo(5);
  } else if (L == 32) {
    turnTo(7);
  } else if (L == 34 || L == 35 || L == 40) {
    turnTo(9);
  } else if (L == 36) {
    turnTo(11);
  } else if (inRange(L, 41, 45)) {
    turnTo(16);
    engine::log("SetRotation");
  } else if (inRange(L, 46, 50)) {
    turnTo(17);
  }
}

void LevelManger::Active_Levels() {
  const int L = currentLevelNumber();
  if (!inRange(L, 1, 50)) return;
  const auto k = static_cast<std::size_t>(L - 1);

  // A list too short for this level counts as an unset entry, and the text and sky below are still
  // set.
  const engine::TemplateRef layout = k < ActiveLevels.size() ? ActiveLevels[k] : nullptr;
  engine::GameObject* spawn = k < LevelObjectsSpawn.size() ? LevelObjectsSpawn[k].get() : nullptr;
  if (layout) {
    // UnderSpawn and AtSpawn create nothing when the spawn object is missing; OwnPose does not
    // need one.
    switch (layoutPlacement(L)) {
      case LayoutPlacement::UnderSpawn:
        if (spawn) layout->instantiate(&spawn->transform());
        break;
      case LayoutPlacement::AtSpawn:
        if (spawn) layout->instantiate(spawn->transform().position(), spawn->transform().rotation());
        break;
      case LayoutPlacement::OwnPose:
        layout->instantiate();
        break;
    }
  }

  if (engine::Text* t = textStatment.get()) t->text = objectiveText(L);
  if (L >= 9 && layout) layout->setActive(true);

  if (L == 3) {
    if (engine::GameObject* p = engine::GameObject::find("Player")) {
      // The shift is relative, so each further call of this method on level 3 would move the
      // player another 10 units.
      engine::vec3 local = p->transform().localPosition();
      local.z += 10.0f;
      p->transform().setLocalPosition(local);
    }
  }

  // L is within 1 to 50 here, so the cast never meets -1. A skybox list that is too short, or an
  // empty entry, leaves the sky unchanged.
  const auto s = static_cast<std::size_t>(skyIndex(L));
  if (s < skybox.size() && skybox[s]) engine::Sky::setMaterial(skybox[s]);

  if (L <= 6) engine::log("Level" + std::to_string(L));
}

void LevelManger::onStart() {
  const int L = currentLevelNumber();
  if (!inRange(L, 1, 50)) return;
  const auto k = static_cast<std::size_t>(L - 1);
  engine::Component* gun = playerGun.get();
  // Calling an empty std::function throws, so the hook is tested together with the gun and the
  // list length.
  if (gun && k < TotalBullets.size() && ShootingHooks::setClip) ShootingHooks::setClip(*gun, TotalBullets[k]);
}

// Asks for the count again on each update, so hits and newly started objectives show up without
// any notice to this class. Without a handler the text stays as it was.
void LevelManger::onUpdate() {
  engine::Text* t = texttarget.get();
  if (t && ObjectiveHandler::instance) t->text = std::to_string(ObjectiveHandler::instance->targetsLeft());
}

void LevelManger::playSound() {
  if (auto* source = getComponent<engine::AudioSource>(); source && clip) source->playOneShot(clip);
}

void LevelManger::describe(nlohmann::json& out) const {
  out["countArcherTargetHit"] = countArcherTargetHit;
  out["archerObjectiveAchived"] = archerObjectiveAchived;
  out["Environments"] = Environments.size();
  out["ActiveLevels"] = ActiveLevels.size();
}
