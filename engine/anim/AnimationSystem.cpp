#include "engine/anim/AnimationSystem.h"

#include <algorithm>

#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"
#include "engine/core/Log.h"

namespace engine {

namespace {

template <class T>
void addOnce(std::vector<T*>& list, T& item) {
  if (std::find(list.begin(), list.end(), &item) == list.end()) list.push_back(&item);
}

template <class T>
void removeFrom(std::vector<T*>& list, T& item) {
  list.erase(std::remove(list.begin(), list.end(), &item), list.end());
}

// One player's step; an exception (from an event's handler) is logged and the others go on.
template <class T>
void guardedAdvance(T& item, float dt) {
  try {
    item.advance(dt);
  } catch (const std::exception& ex) {
    logWarning(item.typeName() + " on \"" + item.name() + "\" failed: " + ex.what());
  }
}

}  // namespace

void AnimationSystem::add(Animation& a) { addOnce(animations_, a); }
void AnimationSystem::remove(Animation& a) { removeFrom(animations_, a); }
void AnimationSystem::add(Animator& a) { addOnce(animators_, a); }
void AnimationSystem::remove(Animator& a) { removeFrom(animators_, a); }

void AnimationSystem::beforeRoutines() {
  const float dt = Time::deltaTime();
  // Over handles of a copy: an event may hide, destroy or add animated objects.
  std::vector<Ref<Animation>> animations(animations_.begin(), animations_.end());
  for (const Ref<Animation>& r : animations)
    if (Animation* a = r.get(); a && a->isActiveAndEnabled()) guardedAdvance(*a, dt);
  std::vector<Ref<Animator>> animators(animators_.begin(), animators_.end());
  for (const Ref<Animator>& r : animators)
    if (Animator* a = r.get(); a && a->isActiveAndEnabled()) guardedAdvance(*a, dt);
}

}  // namespace engine
