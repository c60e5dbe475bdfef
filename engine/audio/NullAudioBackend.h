#pragma once
// The silent back end of headless runs: voices keep time (real seconds times pitch) so
// that isPlaying ends when a clip would, and the latest calls are recorded for tests to read.

#include <cstddef>
#include <string>
#include <map>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace engine {

enum class AudioEvent { Play, Stop, Pause, Resume, Finish };

struct AudioRecord {
  AudioEvent event;
  std::string source;  // the name of the object that played it
  std::string clip;
  float volume = 1;
  float pitch = 1;
  bool loop = false;
  double realTime = 0;  // seconds since the back end was made
};

class NullAudioBackend : public AudioBackend {
 public:
  std::string name() const override { return "null"; }
  VoiceId start(const AudioClipRef& clip, const VoiceParams& params, const std::string& source) override;
  void update(VoiceId voice, const VoiceParams& params) override;
  void stop(VoiceId voice) override;
  void setPaused(VoiceId voice, bool paused) override;
  bool playing(VoiceId voice) const override;
  float time(VoiceId voice) const override;
  void setListener(vec3 position, quat rotation) override;
  void setMasterVolume(float volume) override { masterVolume_ = volume; }
  void holdAll(bool held) override { held_ = held; }
  bool held() const { return held_; }
  void tick(float realDelta) override;

  /// At least this many of the latest records are kept; older ones go, so the history stays bounded.
  static constexpr std::size_t kKeptRecords = 1024;
  /// What happened, oldest first: everything, or at least the latest kKeptRecords.
  const std::vector<AudioRecord>& records() const { return records_; }
  /// How many Play records (of those kept) name this clip.
  int playCount(const std::string& clip) const;
  void clearRecords() { records_.clear(); }
  /// Voices playing now.
  std::size_t voiceCount() const { return voices_.size(); }
  float masterVolume() const { return masterVolume_; }
  vec3 listenerPosition() const { return listener_; }

 private:
  struct Voice {
    AudioClipRef clip;
    VoiceParams params;
    std::string source;
    float time = 0;
    bool paused = false;
  };
  void record(AudioEvent e, const Voice& v);

  std::map<VoiceId, Voice> voices_;  // ordered, so records of one frame come in a fixed order
  std::vector<AudioRecord> records_;
  VoiceId next_ = 1;
  double clock_ = 0;
  float masterVolume_ = 1;
  vec3 listener_{0.0f};
  bool held_ = false;
};

}  // namespace engine
