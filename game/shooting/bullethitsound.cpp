/*
 * Answers a trigger entry by playing one clip, provided the entering object's tag matches and both
 * a source and a clip exist.
 */
#include "game/shooting/bullethitsound.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"

void bullethitsound::onTriggerEnter(engine::Collider& other) {
  engine::log("sound glass");
  if (!other.gameObject().compareTag("Bullethit")) return;
  engine::log("aaaa");
  if (auto* source = getComponent<engine::AudioSource>(); source && glasssound) source->playOneShot(glasssound);
}
