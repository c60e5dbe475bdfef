#pragma once
// A stand-in target until the real bottle, archery and enemy classes land: it reports
// itself to the level objectives when hit. A bottle or aircraft breaks (hides) and counts
// once; an archery face counts every hit towards the level's archery goal. It answers the
// bullet's "ApplyDamage" message and the archery call "AddScoreOnHit" by name.

#include "engine/core/Component.h"

class PlaceholderTarget : public engine::Component {
 public:
  enum class Kind { Bottle, Archery, Aircraft };

  Kind kind = Kind::Bottle;
  /// A bottle or aircraft that has been hit.
  bool broken = false;
  /// Hits taken by an archery face.
  int hitCount = 0;

  /// A shot landed on the target `dist` units from its centre.
  void Hit(float dist = 0);
  /// The bullet's damage message.
  void ApplyDamage(float damage);
  /// An archery hit `dist` units from the bull's-eye.
  void AddScoreOnHit(float dist);

  const engine::MethodTable& methods() const override;
  std::string typeName() const override { return "PlaceholderTarget"; }
  void describe(nlohmann::json& out) const override;
};
