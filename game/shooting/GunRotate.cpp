/*
 * Spins a showcase object by a fixed step per update: at 60 updates a second, one full turn takes
 * 12 seconds.
 */
#include "game/shooting/GunRotate.h"

#include "engine/core/Transform.h"

void GunRotate::onUpdate() { transform().rotate(engine::vec3(0, 1, 0), 0.5f, engine::Space::Self); }
