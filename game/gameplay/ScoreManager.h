#pragma once
// An optional on-screen score that rewards long-distance kills: the score, the best
// distance, and for 3 s after each kill its distance and the points it earned.

#include "engine/core/Component.h"
#include "engine/ui/OverlaySkin.h"

class ScoreManager : public engine::Component {
 public:
  /// Optional overlay skin for the labels.
  engine::OverlaySkinRef skin;
  int Score = 0;
  float BestDistance = 0;
  float lastestDistance = 0;
  int scorePlus = 0;
  bool showdistance = false;
  /// Game time of the last kill.
  float timeTemp = 0;

  /// Adds the points of a kill `distance` units away worth `score`.
  void AddScore(int score, float distance);

  void onStart() override;
  void onUpdate() override;
  void onOverlay() override;
  std::string typeName() const override { return "ScoreManager"; }
  void describe(nlohmann::json& out) const override;
};
