/*
 * Stands in for a sound device by keeping time instead of making sound. A voice lives in the map
 * from start() until stop() removes it or tick() carries it past the end of its clip, and
 * playing() only asks whether it is still there. Starts, stops, pauses and finishes go into the
 * history.
 */
#include "engine/audio/NullAudioBackend.h"

#include <algorithm>
#include <cmath>

namespace engine {

// With 2048 records held, the oldest 1024 go before the new one is added, leaving 1025.
void NullAudioBackend::record(AudioEvent e, const Voice& v) {
  // A long headless run plays for hours: the oldest half goes once the history is full.
  if (records_.size() >= 2 * kKeptRecords)
    records_.erase(records_.begin(), records_.begin() + static_cast<std::ptrdiff_t>(kKeptRecords));
  records_.push_back({e, v.source, v.clip ? v.clip->name() : std::string(), v.params.volume, v.params.pitch,
                      v.params.loop, clock_});
}

VoiceId NullAudioBackend::start(const AudioClipRef& clip, const VoiceParams& params, const std::string& source) {
  if (!clip) return 0;
  const VoiceId id = next_++;
  Voice& v = voices_[id];
  v.clip = clip;
  v.params = params;
  v.source = source;
  record(AudioEvent::Play, v);
  return id;
}

void NullAudioBackend::update(VoiceId voice, const VoiceParams& params) {
  if (auto it = voices_.find(voice); it != voices_.end()) it->second.params = params;
}

void NullAudioBackend::stop(VoiceId voice) {
  if (auto it = voices_.find(voice); it != voices_.end()) {
    // Recorded before the erase, which destroys the voice being read.
    record(AudioEvent::Stop, it->second);
    voices_.erase(it);
  }
}

void NullAudioBackend::setPaused(VoiceId voice, bool paused) {
  // Repeating the current state adds no second record.
  if (auto it = voices_.find(voice); it != voices_.end() && it->second.paused != paused) {
    it->second.paused = paused;
    record(paused ? AudioEvent::Pause : AudioEvent::Resume, it->second);
  }
}

bool NullAudioBackend::playing(VoiceId voice) const { return voices_.count(voice) != 0; }

float NullAudioBackend::time(VoiceId voice) const {
  auto it = voices_.find(voice);
  return it == voices_.end() ? 0.0f : it->second.time;
}

void NullAudioBackend::setListener(vec3 position, quat) { listener_ = position; }

void NullAudioBackend::tick(float realDelta) {
  // The clock that stamps records runs on even while voices are paused or held.
  clock_ += realDelta;
  for (auto it = voices_.begin(); it != voices_.end();) {
    Voice& v = it->second;
    const float length = v.clip->length();
    if (!v.paused && !held_) v.time += realDelta * std::clamp(v.params.pitch, 0.01f, 4.0f);
    if (v.time >= length) {
      if (v.params.loop && length > 0) {
        // Keeps the overshoot: 1.25 s into a 1 s clip becomes 0.25 s. A clip of zero length cannot
        // wrap, so it finishes even when looping.
        v.time = std::fmod(v.time, length);
      } else {
        record(AudioEvent::Finish, v);
        // The erase already gives the next voice, so the step below must be skipped.
        it = voices_.erase(it);
        continue;
      }
    }
    ++it;
  }
}

int NullAudioBackend::playCount(const std::string& clip) const {
  return static_cast<int>(std::count_if(records_.begin(), records_.end(),
                                        [&](const AudioRecord& r) { return r.event == AudioEvent::Play && r.clip == clip; }));
}

}  // namespace engine
