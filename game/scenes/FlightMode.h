#pragma once
// The flight variant of the gameplay scene: in a level whose enemy data has a flight, the
// sniper rig and its controls give way to the chase camera of the flight view, the flight
// tally (GameManager) and display (GameUI) with their texts and weapon icons, and the flight
// controls: a stick dragged anywhere, a FIRE button held, WEAPON and VIEW buttons.

namespace engine {
class GameObject;
}
struct SniperRig;
class GameDialogs_LS6;

struct FlightModeScene {
  engine::GameObject* canvas = nullptr;
  SniperRig* rig = nullptr;
  GameDialogs_LS6* dialogs = nullptr;
  /// The global level number being built.
  int level = 0;
};

/// Sets the scene up for flight when `scene.level` is a flight level; does nothing otherwise.
void buildFlightMode(const FlightModeScene& scene);

/// Whether global level `level` is played in the flight variant.
bool isFlightLevel(int level);
