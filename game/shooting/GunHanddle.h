#pragma once
// The weapon holder of a player rig: every input path reaches the active gun through it.
// Each forwarding operation does nothing while no gun is active.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {
class Camera;
}
class Gun;

class GunHanddle : public engine::Component {
 public:
  /// The view camera, handed to every gun.
  engine::Ref<engine::Camera> FPScamera;
  /// The guns; filled with every gun under the holder when empty at start.
  std::vector<engine::Ref<Gun>> Guns;
  int GunIndex = 0;
  engine::Ref<Gun> CurrentGun;

  void Shoot();
  void Zoom();
  void ZoomToggle();
  void FalseZoom();
  void Reload();
  /// One zoom level up (delta >= 1) or down.
  void ZoomAdjust(int delta);
  void OffsetAdjust(engine::vec2 delta);
  /// Sets the field of view to `value` degrees at once.
  void zoominteger(int value);
  /// Sets the look controller's breath target (0 holds the breath).
  void HoldBreath(int noiseMult);
  /// While the view camera is enabled: disarms every gun, then arms the one at `index` (none when out of range).
  void SwitchGun(int index);
  /// Arms the next gun, wrapping to the first after the last.
  void SwitchGun();
  void Hide() {}

  void onStart() override;
  const engine::MethodTable& methods() const override;
};
