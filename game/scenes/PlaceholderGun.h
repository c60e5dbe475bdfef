#pragma once
// A stand-in for the player's gun until the weapon lands: it holds the magazine count the
// level manager sets, fires one shot per finger lifted over the 3D view (not over the UI)
// at whatever target is drawn within a few pixels of the finger, draws a crosshair and the
// bullets left, and fails the level when the bullets run out while targets remain.

#include "engine/core/Component.h"
#include "engine/core/Math.h"

class PlaceholderGun : public engine::Component {
 public:
  /// Whether the crosshair and bullet count are drawn (cleared while a panel is up).
  static bool drawGui;

  /// Bullets left; the level manager sets it from the level's bullet count.
  int Clip = 30;
  /// How close to a target's centre on screen a shot must land, in pixels.
  float pickRadius = 40;

  /// Fires one shot at a screen pixel (origin bottom-left); false when the magazine is empty.
  bool fireAt(engine::vec2 pixel);

  void onUpdate() override;
  void onLateUpdate() override;
  void onOverlay() override;
  std::string typeName() const override { return "PlaceholderGun"; }
  void describe(nlohmann::json& out) const override;
};
