#pragma once
// What makes the sound. Sources ask for voices: a voice plays one clip with a volume,
// pitch and loop flag, at a place in the world (or beside the listener when not spatial).
// The null back end plays nothing and records every call; the OpenAL back end plays.

#include <cstdint>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/core/Math.h"

namespace engine {

using VoiceId = std::uint64_t;

/// How a voice sounds; sent when it starts and again whenever it changes.
struct VoiceParams {
  float volume = 1;
  float pitch = 1;
  bool loop = false;
  /// 0: beside the listener (2D), 1: at `position` in the world (3D).
  float spatialBlend = 0;
  vec3 position{0.0f};
};

class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
  virtual std::string name() const = 0;
  /// Takes a clip in ahead of its first play, where the back end keeps clips of its own (the
  /// clip may then let its samples go); nothing otherwise.
  virtual void prepare(const AudioClipRef&) {}
  /// Starts a clip; `source` names who plays it (for records and logs). 0 when it could not start.
  virtual VoiceId start(const AudioClipRef& clip, const VoiceParams& params, const std::string& source) = 0;
  /// Applies changed parameters to a playing voice.
  virtual void update(VoiceId voice, const VoiceParams& params) = 0;
  virtual void stop(VoiceId voice) = 0;
  virtual void setPaused(VoiceId voice, bool paused) = 0;
  virtual bool playing(VoiceId voice) const = 0;
  /// Play position in seconds of the clip.
  virtual float time(VoiceId voice) const = 0;
  /// Where the listener is and which way it faces.
  virtual void setListener(vec3 position, quat rotation) = 0;
  /// Master volume 0..1.
  virtual void setMasterVolume(float volume) = 0;
  /// Holds every voice where it is (true) or lets the held ones play on (false), as the
  /// platform does with a covered app's sound; voices paused by the game stay paused.
  virtual void holdAll(bool held) = 0;
  /// Once a frame, after the game's code ran: `realDelta` real seconds have passed.
  virtual void tick(float realDelta) = 0;
};

}  // namespace engine
