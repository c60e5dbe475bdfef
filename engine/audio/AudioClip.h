#pragma once
// A sound in memory: 32-bit float samples, mono or interleaved stereo, at a sample rate.
// Clips are shared (AudioClipRef); the back end takes a new clip in at the end of the frame
// it was made in (or when it first plays it), and a clip that can make its samples again
// (synthesised, made or read from a file) then lets them go. The synthesised clips are what
// the game uses until recorded sounds exist in assets/.

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace engine {

class AudioClip {
 public:
  AudioClip(std::string name, std::vector<float> samples, int sampleRate = 44100, int channels = 1);

  /// Decodes a RIFF WAVE file from memory (PCM 8/16/24/32-bit or float, mono or stereo);
  /// nullptr and a log line when it cannot.
  static std::shared_ptr<AudioClip> decodeWav(std::span<const std::uint8_t> bytes, std::string name);
  /// Reads a WAVE file; nullptr and a log line when it is missing or does not decode. Its
  /// samples can be let go once the back end holds them: they are read again if needed.
  static std::shared_ptr<AudioClip> loadWav(const std::string& path);
  /// A clip of the samples `make` returns, made now; as `make` gives the same samples every
  /// time, they can be let go once the back end holds them, and are made again if needed.
  static std::shared_ptr<AudioClip> made(std::string name, int sampleRate, std::function<std::vector<float>()> make);

  // [SECTION] Synthesised clips (deterministic: the same arguments give the same samples, so
  // each is made once per run and shared by every later request with the same arguments)
  /// A sine tone with short fades at both ends.
  static std::shared_ptr<AudioClip> tone(float frequency, float seconds, float amplitude = 0.5f, std::string name = "tone");
  /// White noise with an exponential decay.
  static std::shared_ptr<AudioClip> noiseBurst(float seconds, float decayPerSecond = 8, std::string name = "noise");
  /// Breaking glass: a sharp crack, then bright ringing shards and tinkles.
  static std::shared_ptr<AudioClip> glassBreak(std::uint32_t seed = 1, std::string name = "glass_break");
  /// A rifle shot: a loud crack with a low boom and a tail.
  static std::shared_ptr<AudioClip> gunShot(std::string name = "gun_shot");
  /// A short mechanical click (buttons, bolt).
  static std::shared_ptr<AudioClip> click(std::string name = "click");
  /// Wind: filtered noise that swells and falls, made to loop.
  static std::shared_ptr<AudioClip> wind(float seconds = 4, std::string name = "wind");

  const std::string& name() const { return name_; }
  /// Length in seconds.
  float length() const;
  int sampleRate() const { return sampleRate_; }
  int channels() const { return channels_; }
  /// Sample frames (one sample per channel each).
  std::size_t frames() const { return frames_; }
  /// The samples, made again when they were let go.
  const std::vector<float>& samples() const;
  /// Lets the samples go when they can be made again (a synthesised or made clip, one read
  /// from a file), once the back end holds its own copy; true when they went.
  bool releaseSamples();
  /// Whether the samples are in memory now.
  bool hasSamples() const { return !samples_.empty() || frames_ == 0; }
  /// The clips made or read (those that can make their samples again) since the last call,
  /// oldest first, for the audio system to hand to its back end before they first play.
  static std::vector<std::weak_ptr<AudioClip>> takeNew();

  /// Opaque handle of the audio back end (0 until uploaded).
  std::uint32_t backendHandle = 0;

 private:
  // Makes a synthesised clip that can make its samples again.
  static std::shared_ptr<AudioClip> synthesised(const std::string& key, const std::string& name,
                                                std::function<std::vector<float>()> make);
  // Adds a clip that can make its samples again to those takeNew() gives.
  static void registerNew(const std::shared_ptr<AudioClip>& clip);
  // Makes the samples again; a remake of another length (a file changed meanwhile) gives
  // silence of the clip's length, after a log line.
  std::vector<float> remade() const;

  std::string name_;
  mutable std::vector<float> samples_;
  std::function<std::vector<float>()> remake_;  // empty: the samples are the only copy
  std::size_t frames_ = 0;
  int sampleRate_;
  int channels_;
};

using AudioClipRef = std::shared_ptr<AudioClip>;

}  // namespace engine
