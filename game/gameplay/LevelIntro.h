#pragma once
// A short intro: shows some objects for `delay` seconds of game time, then starts the
// objectives and removes itself.

#include <vector>

#include "engine/core/Component.h"
#include "engine/render/Camera.h"

class LevelIntro : public engine::Component {
 public:
  engine::Ref<engine::Camera> Cam;
  /// The object whose rotation the camera takes when DontRotate is set.
  engine::Ref<engine::GameObject> CamDummie;
  bool DontRotate = false;
  /// Shown during the intro.
  std::vector<engine::Ref<engine::GameObject>> ToEnable;
  /// Seconds of game time.
  float delay = 0;

  /// Ends the intro: hides ToEnable, starts the objectives, removes the component.
  void EndIt();

  void onEnable() override;
  const engine::MethodTable& methods() const override;
  std::string typeName() const override { return "LevelIntro"; }
};
