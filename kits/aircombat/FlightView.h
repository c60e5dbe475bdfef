#pragma once
// The flight view: a chase camera (on this component's object) that follows its target
// from behind and above with a little lag, and the cockpit cameras handed to it one at a
// time; SwitchCamera steps through them (key C). Only the camera in use is enabled.

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {
class Camera;
}

namespace kits {

class FlightView : public engine::Component {
 public:
  /// What the chase camera follows; while unset, the first active object tagged TargetTag.
  engine::Ref<engine::GameObject> Target;
  std::string TargetTag = "Player";
  /// Where the chase camera sits, in the target's level axes (x right, y up, z ahead).
  engine::vec3 Offset{0, 6.5, -17};
  /// How fast it catches up, per second.
  float Damping = 5;
  /// It looks at the point this far ahead of the target.
  float LookAhead = 25;
  /// The chase camera first, then the cameras added.
  std::vector<engine::Ref<engine::Camera>> Cameras;
  int Index = 0;

  /// Adds a camera to the views (switched off until its turn).
  void AddCamera(engine::Camera* camera);
  /// The next view.
  void SwitchCamera();
  /// The camera in use, or nullptr.
  engine::Camera* current() const;

  void onWake() override;
  void onStart() override;
  void onUpdate() override;
  void onLateUpdate() override;
  const engine::MethodTable& methods() const override;
  std::string typeName() const override { return "FlightView"; }

 private:
  void apply();
  bool placed_ = false;
};

}  // namespace kits
