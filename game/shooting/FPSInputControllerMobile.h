#pragma once
// The mobile input controller: reads the virtual-joystick controls' named axes and buttons
// and its own screen pads every frame, and drives the rig's look controller and weapon
// holder; its "Fire1" path is gated by the class-wide bullet counter.

#include "engine/core/Component.h"
#include "engine/render/Texture.h"
#include "game/shooting/TouchScreenVal1.h"

namespace engine {
class Slider;
class Text;
}  // namespace engine
class GunHanddle;
class FPSController;

class FPSInputControllerMobile : public engine::Component {
 public:
  engine::Ref<GunHanddle> gunHanddle;
  engine::Ref<FPSController> FPSmotor;
  TouchScreenVal1 touchMove, touchAim, touchShoot, touchZoom, touchJump;
  /// The zoom slider, shown while zoom is on.
  engine::Ref<engine::Slider> slider;
  bool zoom = false;
  engine::TextureRef ImgButton;
  float TouchSensMult = 0.05f;
  /// The slider's last whole step.
  int lastvalue = 0;
  /// Carries the virtual button ActiveButton enables.
  engine::Ref<engine::GameObject> bulletButton;
  /// The notice shown when there are no bullets.
  engine::Ref<engine::GameObject> NoBullet;
  engine::Ref<engine::Text> showBullet;

  /// Second bullet counter: lowered by each bolt-action shot, never raised.
  static int bulletCount;

  /// Hides the no-bullet notice.
  void SetFalse();
  /// Steps the zoom level by the slider's whole-number change since the last call.
  void changeZoom();
  /// Enables the virtual button on bulletButton.
  void ActiveButton();

  void onWake() override;
  void onStart() override;
  void onUpdate() override;
  const engine::MethodTable& methods() const override;
};
