#pragma once
// The sniper rig's touch-and-hold trigger: a finger held on the screen for onTouchStayTime
// raises the scope at zoom level 1, lifting it fires one shot and lowers the scope half a
// second later. A shorter tap does neither. Panels switch it off while they cover the view.

#include "engine/core/Component.h"

class SniperZoom;
class GunHanddle;

class SniperTriggerOnTouch : public engine::Component {
 public:
  engine::Ref<SniperZoom> sniperZoomRef;
  /// The player rig that carries the weapon holder.
  engine::Ref<engine::GameObject> currentPlayer;
  /// Taken from currentPlayer when the component starts.
  engine::Ref<GunHanddle> gunHandleRef;
  /// Touches aim and fire only while this is set.
  bool ShootingUsingTouch = false;
  bool scopeIsActive = false;
  /// Seconds a finger must stay down to raise the scope.
  float onTouchStayTime = 1;
  /// Accumulated hold time in seconds.
  float calculateSatyTime = 0;

  /// Raises the scope at zoom level 1, once per raise.
  void ActiveSniperScope();
  /// Drops the scope and puts the slider back to 0.
  void DisableSniperScope();
  void ActiveTouchContol();
  void DisableTouchContol();
  /// Gives touch shooting back 1.5 s of game time from now.
  void ActiveTouchContolWithDelay();

  void onStart() override;
  void onLateUpdate() override;
  const engine::MethodTable& methods() const override;
};
