#pragma once
// Hit points of a creature shot through its body parts (Hit_Body, Hit_Head). When they run
// out the creature is replaced by a dead body posed like it (removed after 5 s), itself
// hidden at once and removed after 1 s, and the kill is scored on the scene's ScoreManager:
// five times the score for a head shot (body part 2), with the distance of the shot.

#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Template.h"
#include "game/shooting/BulletReceivers.h"

class DamageManager1 : public EnemyHitReceiver {
 public:
  /// Dead-body replacements, by body part: 0 a body shot, 2 a head shot.
  std::vector<engine::TemplateRef> deadbody;
  /// Clips for the hit handlers (not played here).
  std::vector<engine::AudioClipRef> hitsound;
  int hp = 100;
  int Score = 10;
  /// Distance of the shot that last damaged it.
  float distancedamage = 0;

  /// Damage on body part `suffix`: ignored once dead; the hit that empties hp kills at once.
  void ApplyDamage(int damage, engine::vec3 velosity, float distance, int suffix) override;
  /// Damage without a body part: the death follows in the next frame.
  void ApplyDamage(int damage, engine::vec3 velosity, float distance);
  /// Replaces the creature with deadbody[suffix] when there is one, then scores.
  void Dead(int suffix);
  /// Scores the kill on the scene's ScoreManager, if any.
  void AfterDead(int suffix);
  /// Poses `destination` and its children like the like-named objects under `source`.
  static void CopyTransformsRecurse(const engine::Transform& source, engine::GameObject& destination);

  void onUpdate() override;
  std::string typeName() const override { return "DamageManager1"; }
  void describe(nlohmann::json& out) const override;

 private:
  /// Hides the creature at once and removes it after 1 s.
  void remove();
  int kills_ = 0;
};
