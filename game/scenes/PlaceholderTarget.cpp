/*
 * Breaks a bottle or aircraft on its first hit, or scores an archery face on every hit, and
 * reports to the objectives. Hit and AddScoreOnHit both accept any kind: each hands the kind it
 * does not handle to the other, and because their checks are opposite the call is passed on at
 * most once. The archery path raises a count held in LevelManger, so several faces can work
 * towards one goal.
 */
#include "game/scenes/PlaceholderTarget.h"

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/Settings.h"
#include "engine/render/MeshRenderer.h"
#include "game/gameplay/GameDialogs_LS6.h"
#include "game/gameplay/LevelManger.h"
#include "game/gameplay/ObjectiveHandler.h"

namespace {

/// Points of an archery hit by its distance from the centre (0: outside the rings).
int ringScore(float d) {
  // A distance on a bound earns the inner ring: 0.43 gives 10, 0.44 gives 8.
  if (d <= 0.43f) return 10;
  if (d <= 0.96f) return 8;
  if (d <= 1.59f) return 6;
  if (d <= 2.26f) return 4;
  if (d <= 2.78f) return 2;
  return 0;
}

}  // namespace

const engine::MethodTable& PlaceholderTarget::methods() const {
  static const auto table = engine::MethodTable::of<PlaceholderTarget>("PlaceholderTarget", [](auto& t) {
    t.call("ApplyDamage", &PlaceholderTarget::ApplyDamage);
    t.call("AddScoreOnHit", &PlaceholderTarget::AddScoreOnHit);
    t.call("Hit", &PlaceholderTarget::Hit);
  });
  return table;
}

void PlaceholderTarget::Hit(float dist) {
  if (kind == Kind::Archery) {
    AddScoreOnHit(dist);
    return;
  }
  // Only the mesh renderers go off below and the object stays, so this flag is what keeps a second
  // hit from being counted.
  if (broken) return;
  broken = true;
  for (auto* r : gameObject().getComponentsInChildren<engine::MeshRenderer>()) r->setEnabled(false);
  if (ObjectiveHandler::instance) ObjectiveHandler::instance->EnemyKilled();
}

// The damage amount is ignored; distance 0 means an archery face scores 10.
void PlaceholderTarget::ApplyDamage(float) { Hit(0); }

void PlaceholderTarget::AddScoreOnHit(float dist) {
  if (kind != Kind::Archery) {
    Hit(dist);
    return;
  }
  hitCount += 1;
  GameDialogs_LS6* dialogs = GameDialogs_LS6::instance;
  if (const int score = ringScore(dist); score > 0 && dialogs) dialogs->DisplayArcherTargetHitScore(score);
  LevelManger* lm = LevelManger::Inatance;
  if (!lm) return;
  lm->countArcherTargetHit += 1;
  if (dialogs)
    if (engine::Text* t = dialogs->archerTargetCountText.get()) t->text = std::to_string(lm->countArcherTargetHit);
  // Level 1 reads element 0; with no stored level k is -1 and no goal is checked.
  const int k = engine::Settings::getInt("CurrentLevel", 0) - 1;
  if (k < 0 || k >= static_cast<int>(lm->hitArcherTargetLvlWise.size())) return;
  if (lm->countArcherTargetHit >= lm->hitArcherTargetLvlWise[static_cast<std::size_t>(k)]) {
    lm->archerObjectiveAchived = true;
    engine::Time::setTimeScale(1);
    if (ObjectiveHandler::instance) ObjectiveHandler::instance->HitArcherTarget();
  }
}

void PlaceholderTarget::describe(nlohmann::json& out) const {
  out["kind"] = kind == Kind::Bottle ? "bottle" : kind == Kind::Archery ? "archery" : "aircraft";
  out["broken"] = broken;
  out["hitCount"] = hitCount;
}
