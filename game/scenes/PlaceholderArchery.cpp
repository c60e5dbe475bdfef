/*
 * Turns a hit's distance from the bull's-eye into points and advances the level's archery goal.
 * AddScoreOnHit records the hit on the component, shows the points, then raises the counter in
 * LevelManger and compares it with the current level's goal. Dialogs, level manager and objectives
 * may each be absent; only the work that depends on them is skipped.
 */
#include "game/scenes/PlaceholderArchery.h"

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/Settings.h"
#include "game/gameplay/GameDialogs_LS6.h"
#include "game/gameplay/LevelManger.h"
#include "game/gameplay/ObjectiveHandler.h"

// Bounds are inclusive and tested from the centre outwards, so the first match wins: 0.96 gives 8,
// 1.0 gives 6 and 3.0 gives 0.
int PlaceholderArchery::ringScore(float d) {
  if (d <= 0.43f) return 10;
  if (d <= 0.96f) return 8;
  if (d <= 1.59f) return 6;
  if (d <= 2.26f) return 4;
  if (d <= 2.78f) return 2;
  return 0;
}

const engine::MethodTable& PlaceholderArchery::methods() const {
  static const auto table = engine::MethodTable::of<PlaceholderArchery>(
      "PlaceholderArchery", [](auto& t) { t.call("AddScoreOnHit", &PlaceholderArchery::AddScoreOnHit); });
  return table;
}

// Falls back to the face's own transform when the child is absent, so the result is never null.
engine::Transform* PlaceholderArchery::scoringEdge() const {
  engine::Transform* edge = transform().find("archeryTargetEdge");
  return edge ? edge : &const_cast<PlaceholderArchery*>(this)->transform();
}

void PlaceholderArchery::AddScoreOnHit(float dist) {
  achivedScore = ringScore(dist);
  hitCount += 1;
  GameDialogs_LS6* dialogs = GameDialogs_LS6::instance.get();
  if (achivedScore > 0 && dialogs) dialogs->DisplayArcherTargetHitScore(achivedScore);
  LevelManger* lm = LevelManger::Inatance.get();
  if (!lm) return;
  lm->countArcherTargetHit += 1;
  if (dialogs)
    if (engine::Text* t = dialogs->archerTargetCountText.get()) t->text = std::to_string(lm->countArcherTargetHit);
  // Levels count from 1 and goals from 0: level 3 reads element 2, and an unset level gives -1 and
  // stops here.
  const int k = engine::Settings::getInt("CurrentLevel", 0) - 1;
  if (k < 0 || k >= static_cast<int>(lm->hitArcherTargetLvlWise.size())) return;
  if (lm->countArcherTargetHit >= lm->hitArcherTargetLvlWise[static_cast<std::size_t>(k)]) {
    lm->archerObjectiveAchived = true;
    engine::Time::setTimeScale(1);
    if (ObjectiveHandler::instance) ObjectiveHandler::instance->HitArcherTarget();
  }
}

void PlaceholderArchery::describe(nlohmann::json& out) const {
  out["hitCount"] = hitCount;
  out["achivedScore"] = achivedScore;
}
