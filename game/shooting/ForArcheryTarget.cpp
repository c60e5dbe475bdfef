/*
 * Turns a hit distance into points, feedback and progress towards the level's goal. AddScoreOnHit
 * does the scoring and raises two counters, then RemainingHits reads them: the target's own count
 * decides when it falls, the level's shared count decides when the goal is met. The level number
 * is read once at the start and selects the goal from the level manager's list.
 */
#include "game/shooting/ForArcheryTarget.h"

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Settings.h"
#include "engine/ui/Text.h"
#include "game/gameplay/GameDialogs_LS6.h"
#include "game/gameplay/LevelManger.h"
#include "game/gameplay/ObjectiveHandler.h"
#include "game/shooting/SoundsBottleShooting.h"

const engine::MethodTable& ForArcheryTarget::methods() const {
  static const auto table = engine::MethodTable::of<ForArcheryTarget>("ForArcheryTarget", [](auto& t) {
    t.call("AddScoreOnHit", &ForArcheryTarget::AddScoreOnHit);
    t.call("RemainingHits", &ForArcheryTarget::RemainingHits);
    t.call("DisableRigidBodyKinematic", &ForArcheryTarget::DisableRigidBodyKinematic);
  });
  return table;
}

int ForArcheryTarget::ringScore(float d) {
  // The bounds are inclusive and tested from the centre outwards, so the first match is the
  // innermost ring: 0.96 scores 8, 0.97 scores 6, and 2.8 falls through to 0.
  if (d <= 0.43f) return 10;
  if (d <= 0.96f) return 8;
  if (d <= 1.59f) return 6;
  if (d <= 2.26f) return 4;
  if (d <= kOuterRing) return 2;
  return 0;
}

engine::AudioClipRef ForArcheryTarget::scoreClip(const SoundsBottleShooting& sounds, int score) {
  switch (score) {
    case 10: return sounds.ten_Points;
    case 8: return sounds.eight_Points;
    case 6: return sounds.six_Points;
    case 4: return sounds.four_Points;
    case 2: return sounds.two_Points;
    default: return nullptr;
  }
}

void ForArcheryTarget::onStart() {
  currentLvl = engine::Settings::getInt("CurrentLevel", 0);
  // A body assigned in the scene takes precedence over the one on this object.
  if (!rb) rb = getComponent<engine::Rigidbody>();
}

engine::Transform* ForArcheryTarget::scoringEdge() const {
  engine::GameObject* edge = archeryTargetEdge.get();
  return edge ? &edge->transform() : nullptr;
}

void ForArcheryTarget::AddScoreOnHit(float dist) {
  GameDialogs_LS6* dialogs = GameDialogs_LS6::instance.get();
  // A hit outside the rings leaves achivedScore, the sound and the score display alone, yet is
  // still counted below.
  if (const int score = ringScore(dist); score > 0) {
    achivedScore = score;
    if (SoundsBottleShooting* sounds = SoundsBottleShooting::instance.get())
      sounds->PlayTargetHitPoints(scoreClip(*sounds, score));
    if (dialogs) dialogs->DisplayArcherTargetHitScore(score);
  }
  hitCount += 1;
  LevelManger* levels = LevelManger::Inatance.get();
  // Raised before RemainingHits runs, because the goal test there must include this hit.
  if (levels) levels->countArcherTargetHit += 1;
  // The counter stands beside the level's goal, so it counts the level's hits: with one
  // target that is this target's count, with several it is their sum.
  if (dialogs)
    if (engine::Text* t = dialogs->archerTargetCountText.get())
      t->text = std::to_string(levels ? levels->countArcherTargetHit : hitCount);
  RemainingHits();
}

void ForArcheryTarget::RemainingHits() {
  // With totalHitsToFall 3 the threshold is 2; the fall follows one second later, by method name.
  if (hitCount >= totalHitsToFall - 1) invoke("DisableRigidBodyKinematic", 1);
  LevelManger* levels = LevelManger::Inatance.get();
  if (!levels) return;
  // Levels count from 1 and the list from 0, so level 1 reads entry 0. The default level 0 gives
  // -1 and leaves without a goal.
  const int k = currentLvl - 1;
  if (k < 0 || k >= static_cast<int>(levels->hitArcherTargetLvlWise.size())) return;
  if (levels->countArcherTargetHit >= levels->hitArcherTargetLvlWise[static_cast<std::size_t>(k)]) {
    levels->archerObjectiveAchived = true;
    engine::Time::setTimeScale(1);  // ends any slow motion
    if (ObjectiveHandler* objectives = ObjectiveHandler::instance.get()) objectives->HitArcherTarget();
  }
}

void ForArcheryTarget::DisableRigidBodyKinematic() {
  if (engine::Rigidbody* body = rb.get()) body->setKinematic(false);
}

void ForArcheryTarget::describe(nlohmann::json& out) const {
  out["hitCount"] = hitCount;
  out["achivedScore"] = achivedScore;
  out["totalHitsToFall"] = totalHitsToFall;
}
