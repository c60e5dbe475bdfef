#pragma once
// Plays clips from a scene object. play() plays `clip` (restarting it); playOneShot()
// layers a clip over whatever plays, at a volume scale; stop() silences both. Volume,
// pitch, loop and spatial blend may change at any time: they reach the back end at the end
// of the frame (and at once for a clip that starts). A disabled or destroyed source stops.

#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"

namespace engine {

class AudioSource : public Component {
 public:
  AudioClipRef clip;
  bool loop = false;
  float volume = 1;  // 0..1
  /// Playback speed and pitch together (0.5 an octave down, 2 an octave up); kept in 0.01..4.
  float pitch = 1;
  /// 0: heard the same wherever it is (2D); 1: placed at the object (3D).
  float spatialBlend = 0;
  bool mute = false;
  /// Plays `clip` when the component starts.
  bool playOnStart = false;

  /// Plays `clip` from the start (nothing without a clip).
  void play();
  /// Plays `oneShot` once over what plays, at volume x `volumeScale`; nothing without a clip.
  void playOneShot(const AudioClipRef& oneShot, float volumeScale = 1);
  /// Stops the clip and every one-shot.
  void stop();
  void pause();
  void unpause();
  /// True while `clip` plays (started by play(), not yet finished or stopped; paused counts).
  bool isPlaying() const;
  /// Seconds into `clip` (0 when not playing).
  float time() const;
  /// One-shots still sounding.
  std::size_t oneShotCount() const;

  /// Sends changed parameters to the back end and forgets finished one-shots (the audio system calls it).
  void sync();

  void onWake() override;
  void onStart() override;
  void onDisable() override;
  void onDestroy() override;
  std::string typeName() const override { return "AudioSource"; }
  void describe(nlohmann::json& out) const override;

 private:
  VoiceParams params(float volumeScale = 1) const;
  VoiceId main_ = 0;
  bool paused_ = false;
  struct OneShot {
    VoiceId id;
    float volumeScale;
  };
  std::vector<OneShot> oneShots_;
  VoiceParams sent_;
};

}  // namespace engine
