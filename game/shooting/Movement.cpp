/*
 * Scales the drift by the frame's time, so its speed doesn't depend on the frame rate.
 */
#include "game/shooting/Movement.h"

#include "engine/core/Engine.h"

void Movement::onUpdate() { transform().setPosition(transform().position() + movementVector * engine::Time::deltaTime()); }
