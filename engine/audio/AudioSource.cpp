/*
 * Turns the sound settings of a scene object into voices of the audio back end: one main voice for
 * the clip, and one-shots layered over it. A starting voice gets the settings at once. Later
 * changes wait for sync(), which compares them with the set last sent. A main voice id of 0 means
 * that no clip plays.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"

namespace engine {
namespace {
AudioBackend& backend() { return Engine::current().system<AudioSystem>().backend(); }

bool same(const VoiceParams& a, const VoiceParams& b) {
  return a.volume == b.volume && a.pitch == b.pitch && a.loop == b.loop && a.spatialBlend == b.spatialBlend &&
         a.position == b.position;
}
}  // namespace

VoiceParams AudioSource::params(float volumeScale) const {
  VoiceParams p;
  // Only the source's own volume is capped at 1: volume 0.8 at scale 0.5 gives 0.4, but volume 1.5
  // at scale 2 gives 2.
  p.volume = mute ? 0.0f : std::clamp(volume, 0.0f, 1.0f) * std::max(0.0f, volumeScale);
  p.pitch = std::clamp(pitch, 0.01f, 4.0f);
  p.loop = loop;
  p.spatialBlend = std::clamp(spatialBlend, 0.0f, 1.0f);
  p.position = transform().position();
  return p;
}

void AudioSource::play() {
  if (!clip) return;
  AudioBackend& b = backend();
  // The old voice must stop before its id is overwritten, or nothing here could stop it later.
  if (main_) b.stop(main_);
  sent_ = params();
  main_ = b.start(clip, sent_, name());
  paused_ = false;
}

void AudioSource::playOneShot(const AudioClipRef& oneShot, float volumeScale) {
  if (!oneShot) return;
  VoiceParams p = params(volumeScale);
  p.loop = false;
  // An id of 0 means the back end started nothing, so there is no voice to follow.
  if (const VoiceId id = backend().start(oneShot, p, name())) oneShots_.push_back({id, volumeScale});
}

void AudioSource::stop() {
  AudioBackend& b = backend();
  if (main_) b.stop(main_);
  for (const OneShot& s : oneShots_) b.stop(s.id);
  main_ = 0;
  oneShots_.clear();
  paused_ = false;
}

// Holds the main voice only; one-shots sound on.
void AudioSource::pause() {
  if (!main_ || paused_) return;
  backend().setPaused(main_, true);
  paused_ = true;
}

void AudioSource::unpause() {
  if (!main_ || !paused_) return;
  backend().setPaused(main_, false);
  paused_ = false;
}

bool AudioSource::isPlaying() const { return main_ && backend().playing(main_); }

float AudioSource::time() const { return main_ ? backend().time(main_) : 0.0f; }

std::size_t AudioSource::oneShotCount() const {
  AudioBackend& b = backend();
  return static_cast<std::size_t>(std::count_if(oneShots_.begin(), oneShots_.end(), [&](const OneShot& s) { return b.playing(s.id); }));
}

void AudioSource::sync() {
  AudioBackend& b = backend();
  // Finished voices go first, so that no update is sent to them.
  if (main_ && !b.playing(main_)) main_ = 0;
  std::erase_if(oneShots_, [&](const OneShot& s) { return !b.playing(s.id); });
  const VoiceParams now = params();
  if (same(now, sent_)) return;
  sent_ = now;
  if (main_) b.update(main_, now);
  for (const OneShot& s : oneShots_) {
    // Each one-shot keeps its own scale, and must not take up the source's loop setting, or it
    // would never end.
    VoiceParams p = params(s.volumeScale);
    p.loop = false;
    b.update(s.id, p);
  }
}

void AudioSource::onWake() { Engine::current().system<AudioSystem>().add(*this); }

void AudioSource::onStart() {
  if (playOnStart) play();
}

void AudioSource::onDisable() { stop(); }

void AudioSource::onDestroy() { stop(); }

void AudioSource::describe(nlohmann::json& out) const {
  out["clip"] = clip ? clip->name() : "";
  out["loop"] = loop;
  out["volume"] = volume;
  out["pitch"] = pitch;
  out["playing"] = isPlaying();
}

}  // namespace engine
