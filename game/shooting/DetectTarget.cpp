/*
 * Each physics step stores its ray result in `hit` and filters it by tag; a miss, a missing
 * collider or another tag ends the step without a shot.
 */
#include "game/shooting/DetectTarget.h"

#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "game/shooting/Gun.h"

void DetectTarget::onPhysicsStep() {
  if (!engine::Physics::raycast(transform().position(), transform().forward(), hit, kRange)) return;
  engine::logDebug("There is something in front of the object!");
  engine::Collider* c = hit.collider.get();
  if (!c || !c->gameObject().compareTag("BreakableGlass")) return;
  engine::logDebug(c->gameObject().name());
  if (Gun* gun = Gun::instance.get()) gun->Shoot();
}
