/*
 * Tracks how far the player is through the current level's objectives and reports success when
 * they are done. Target reports come in through EnemyKilled, and archery hits through
 * HitArcherTarget, while Progressed moves on from an objective of any kind. Progress selects the
 * objective and Enemies counts its remaining targets; these paths share both. A move to a further
 * objective only starts a fade, which onUpdate runs and at whose darkest point switchObjectives
 * swaps the objects. onStart must run before InitObjeiveMech, since it picks the level and clears
 * Started.
 */
#include "game/gameplay/ObjectiveHandler.h"

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/gameplay/GameManager_LS6.h"
#include "game/gameplay/GlobalScripts.h"
#include "game/gameplay/LevelManger.h"
#include "game/menus/ModeWiseLvlSelection.h"
#include "game/gameplay/ShootingHooks.h"

engine::Ref<ObjectiveHandler> ObjectiveHandler::instance;

namespace {

constexpr int kArcheryMode = 8;

// A scene without a level manager counts as not having met the goal.
bool archeryGoalMet() {
  return LevelManger::Inatance && LevelManger::Inatance->archerObjectiveAchived;
}

void setShown(engine::GameObject* go, bool on) {
  if (go) go->setActive(on);
}

// Gives nullptr when the text is unset or has no parent, which setShown then ignores.
engine::GameObject* parentObject(const engine::Ref<engine::Text>& text) {
  engine::Text* t = text.get();
  if (!t) return nullptr;
  engine::Transform* p = t->transform().parent();
  return p ? &p->gameObject() : nullptr;
}

}  // namespace

const engine::MethodTable& ObjectiveHandler::methods() const {
  static const auto table = engine::MethodTable::of<ObjectiveHandler>("ObjectiveHandler", [](auto& t) {
    t.call("InitObjeiveMech", &ObjectiveHandler::InitObjeiveMech);
    t.call("EnemyKilled", &ObjectiveHandler::EnemyKilled);
    t.call("HitArcherTarget", &ObjectiveHandler::HitArcherTarget);
    t.call("Progressed", &ObjectiveHandler::Progressed);
    t.call("checklastobjective", &ObjectiveHandler::checklastobjective);
    t.call("settextontext", &ObjectiveHandler::settextontext);
    t.call("on_highlightedtext", &ObjectiveHandler::on_highlightedtext);
    t.call("off_highlightedtext", &ObjectiveHandler::off_highlightedtext);
    t.call("setcheck", &ObjectiveHandler::setcheck);
  });
  return table;
}

void ObjectiveHandler::onWake() { instance = this; }

void ObjectiveHandler::onDestroy() {
  if (instance.get() == this) instance.reset();
}

void ObjectiveHandler::onStart() {
  Started = false;
  // The index is copied once, so a later change of CurrLevelIndex does not reach this handler.
  currentLevel = GlobalScripts::CurrLevelIndex;
}

// The pointer leads into AllObjectives and is valid only as long as that vector is not resized.
Level* ObjectiveHandler::currentObjectives() {
  if (currentLevel < 0 || currentLevel >= static_cast<int>(AllObjectives.size())) return nullptr;
  return &AllObjectives[static_cast<std::size_t>(currentLevel)];
}

void ObjectiveHandler::reportSuccess() {
  // Set before the call and even without a play controller, so HitArcherTarget cannot report a
  // second time.
  successReported_ = true;
  if (GameManager_LS6::instance) GameManager_LS6::instance->OnSuccessAfter();
}

int ObjectiveHandler::targetsLeft() {
  // With five targets this gives 5 during the intro. A win before the start has already raised
  // Progress to 1, so the 0 in Enemies is returned instead of 5.
  if (Started || Progress != 0) return Enemies;
  const Level* level = currentObjectives();
  if (!level || level->All.empty() || level->All[0].type != ObjectiveTypes::Kill) return 0;
  return static_cast<int>(level->All[0].AsociatedObjects.size());
}

void ObjectiveHandler::InitObjeiveMech() {
  Level* level = currentObjectives();
  // Without a level entry Started stays false, which also keeps onUpdate from fading.
  if (!level) return;
  Started = true;
  Progress = 0;
  // The first objective's objects are left as they are: the scene shows them from the start.
  if (!level->All.empty() && level->All[0].type == ObjectiveTypes::Kill) {
    Enemies = static_cast<int>(level->All[0].AsociatedObjects.size());
    engine::log("current level : " + std::to_string(currentLevel) + " enemies : " + std::to_string(Enemies));
  }
}

void ObjectiveHandler::EnemyKilled() {
  // Scheduled ahead of the checks, so the gate opens 3 s after each report, even one that does not
  // count.
  invoke("setcheck", 3.0f);
  Level* level = currentObjectives();
  if (!level) return;
  // Reports after the last objective has been used up change nothing.
  if (Progress < 0 || Progress >= static_cast<int>(level->All.size())) return;
  if (level->All[static_cast<std::size_t>(Progress)].type != ObjectiveTypes::Kill) return;
  engine::log("killed");
  Enemies -= 1;
  // With three targets the count goes 2, 1, 0, and only the third report gets past this line.
  if (Enemies > 0) return;
  Progress += 1;
  // A report before the start takes the count from 0 to -1. HitArcherTarget tests for exactly 0,
  // so the count is set back.
  Enemies = 0;
  // In the archery mode the archery goal must be met too; HitArcherTarget reports then.
  if (ModeWiseLvlSelection::currentMode == kArcheryMode && !archeryGoalMet()) return;
  reportSuccess();
}

// Completes the level when the archery goal is met after the last kill. When the goal comes first,
// the remaining Enemies stop this method and EnemyKilled reports instead.
void ObjectiveHandler::HitArcherTarget() {
  if (ModeWiseLvlSelection::currentMode != kArcheryMode || !archeryGoalMet() || Enemies != 0) return;
  // Every archery hit after the goal reports again; the level is completed once only.
  if (successReported_) return;
  Progress += 1;
  reportSuccess();
}

void ObjectiveHandler::Progressed() {
  Level* level = currentObjectives();
  if (!level) {
    // A level without objectives has nothing to move on to, and was not won by moving.
    engine::logWarning("ObjectiveHandler: Progressed on level index " + std::to_string(currentLevel) +
                       ", which has no objectives; ignored");
    return;
  }
  // With three objectives, leaving index 1 gives 2 and starts a fade; leaving index 2 gives 3 and
  // reports success.
  Progress += 1;
  if (Progress < static_cast<int>(level->All.size())) {
    if (engine::Image* img = toFade.get()) img->gameObject().setActive(true);
    fading = true;
    fadeIn = true;
    fadeOut = false;
    return;
  }
  reportSuccess();
}

// Alpha changes by the frame time, so going from 0 to 1 takes about one second, and so does the
// way back. Without an image, alpha counts as 1 and then 0, so the objects switch on the first
// update and the fade ends on the next.
void ObjectiveHandler::onUpdate() {
  if (!Started || !fading) return;
  engine::Image* img = toFade.get();
  const float dt = engine::Time::deltaTime();
  if (fadeIn) {
    const float alpha = img ? img->color.a : 1.0f;
    if (alpha >= 1.0f) {
      fadeIn = false;
      fadeOut = true;
      switchObjectives();  // while the screen is black
    } else if (img) {
      img->color.a = alpha + dt;
    }
  } else if (fadeOut) {
    const float alpha = img ? img->color.a : 0.0f;
    if (alpha <= 0.0f) {
      fadeOut = false;
      fading = false;
      if (img) img->gameObject().setActive(false);
    } else if (img) {
      img->color.a = alpha - dt;
    }
  }
}

// Progress has already been raised, so the objective just left is at Progress - 1. Hiding comes
// before showing, so an object that belongs to both objectives ends up visible.
void ObjectiveHandler::switchObjectives() {
  Level* level = currentObjectives();
  if (!level || Progress <= 0 || Progress >= static_cast<int>(level->All.size())) return;
  for (AssociatedObject& a : level->All[static_cast<std::size_t>(Progress - 1)].AsociatedObjects)
    if (a.DisableOnNext) setShown(a.AObject.get(), false);
  Objective& now = level->All[static_cast<std::size_t>(Progress)];
  for (AssociatedObject& a : now.AsociatedObjects) setShown(a.AObject.get(), true);
  if (now.type == ObjectiveTypes::Kill) Enemies = static_cast<int>(now.AsociatedObjects.size());
}

// The text changes at once, but its parent is switched on only after 3 s and off after 15 s, which
// leaves it up for 12 s.
void ObjectiveHandler::checklastobjective(std::string text) {
  if (engine::Text* t = lastcheckpointtext.get()) t->text = std::move(text);
  invoke("on_highlightedtext", 3.0f);
  invoke("off_highlightedtext", 15.0f);
}

void ObjectiveHandler::settextontext(std::string settext) {
  if (engine::Text* t = lastcheckpointtext.get()) t->text = std::move(settext);
  invoke("on_highlightedtext", 0.1f);
  invoke("off_highlightedtext", 5.0f);
}

void ObjectiveHandler::on_highlightedtext() { setShown(parentObject(lastcheckpointtext), true); }

void ObjectiveHandler::off_highlightedtext() { setShown(parentObject(lastcheckpointtext), false); }

void ObjectiveHandler::setcheck() {
  if (ShootingHooks::openImpactGate) ShootingHooks::openImpactGate();
}

void ObjectiveHandler::describe(nlohmann::json& out) const {
  out["currentLevel"] = currentLevel;
  out["Started"] = Started;
  out["Progress"] = Progress;
  out["Enemies"] = Enemies;
  out["fading"] = fading;
}
