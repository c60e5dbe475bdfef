/*
 * Scales the y turn by frame time, but adds the z turn whole each physics step.
 */
#include "game/shooting/Rotators.h"

#include "engine/core/Engine.h"

void ObjectRotaion::onUpdate() { transform().rotate(engine::vec3(0, 50 * engine::Time::deltaTime(), 0)); }

void Rotator::onPhysicsStep() {
  if (rotate) transform().rotate(engine::vec3(0, 0, rotationSpeed));
}
