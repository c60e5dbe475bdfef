#pragma once
// The frame-rate decider: measures the frame rate when it starts (`count_wait` intervals of
// `frequency` game seconds), keeps the first run's average under "GM_FPS_D", reports the
// device's band to analytics once, and applies the configured performance rule of the band,
// which may switch banner networks or all advertising off. Sits on the ad caller.

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

#include <string>

/// What the frame-rate decider measured and did this run (the `dump adids` command).
struct FpsDeciderRecord {
  int measured = -1;  // the average of this run's measurement (-1: none yet)
  int stored = 0;     // "GM_FPS_D" when the measurement ended
  int band = -1;      // Check_AD_performance index applied (-1: none)
  std::string event;  // analytics event reported ("" when none)
};

class GM_FPS_Decider : public engine::Component {
 public:
  float frequency = 1.0f;
  int count_wait = 10;
  int average_val = 0;

  void onStart() override;
  /// Applies the band rule for `average_val`.
  void decider_fps();
  void on_veryLow();
  void on_Low();
  void on_Medium();
  void on_High();
  void on_veryHigh();

  /// What the last measurement found and did, for the dump.
  static inline FpsDeciderRecord record;

  std::string typeName() const override { return "GM_FPS_Decider"; }
  void describe(nlohmann::json& out) const override;

 private:
  engine::Routine measure();
  void band(int index);
};
