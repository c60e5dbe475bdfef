#pragma once
// Runs the enabled animation players and animators once a frame, in game time, after the
// per-frame callbacks (which start and stop states and set triggers) and before the
// delayed calls and after-update callbacks (which see this frame's times and poses).

#include <vector>

#include "engine/core/Engine.h"

namespace engine {

class Animation;
class Animator;

class AnimationSystem : public System {
 public:
  static AnimationSystem& current() { return Engine::current().system<AnimationSystem>(); }

  void beforeRoutines() override;
  void add(Animation& a);
  void remove(Animation& a);
  void add(Animator& a);
  void remove(Animator& a);

 private:
  std::vector<Animation*> animations_;
  std::vector<Animator*> animators_;
};

}  // namespace engine
