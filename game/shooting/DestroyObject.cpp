/*
 * The timed removal is requested before the animation is looked at, so the object goes even
 * without one.
 */
#include "game/shooting/DestroyObject.h"

#include "engine/anim/Animation.h"
#include "engine/core/Engine.h"

void DestroyObject::onStart() {
  anim = getComponent<engine::Animation>();
  engine::destroy(&gameObject(), 6);
  if (engine::Animation* a = anim.get()) {
    if (engine::AnimationState* died = a->state("died")) died->speed = 0.3f;
    a->play("died");
  }
}
