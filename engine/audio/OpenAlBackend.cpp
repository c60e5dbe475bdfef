#include "engine/audio/OpenAlBackend.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>
#include <AL/efx.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <cmath>
#include <unordered_map>
#include <vector>

#include "engine/core/Log.h"

namespace engine {
namespace {

constexpr int kLoopbackRate = 44100;
constexpr std::size_t kMaxVoices = 64;

// Whether opening the default device can work at all: a sound card, or a sound server's
// socket. Without either, asking OpenAL only fills stderr with the ALSA library's complaints.
bool soundOutputLikely() {
  namespace fs = std::filesystem;
  std::error_code ec;
  if (fs::exists("/dev/snd", ec)) return true;
  if (std::getenv("PULSE_SERVER")) return true;
  if (const char* run = std::getenv("XDG_RUNTIME_DIR"))
    for (const char* sock : {"/pulse/native", "/pipewire-0"})
      if (fs::exists(std::string(run) + sock, ec)) return true;
  return false;
}

// Opens the silent device with only OpenAL's null driver asked for. That device needs no sound
// driver, and OpenAL starts every driver it knows when it opens its first device: it reaches
// for a sound server and reads ALSA's configuration, half a megabyte resident in the game for
// nothing (3.3 MB in a program that does not link their libraries already). A driver list the
// user set is kept, and the variable goes again at once, so that programs we start see the
// environment we were given. When OpenAL started before (a device was opened), the list
// changes nothing.
ALCdevice* openSilentDevice(LPALCLOOPBACKOPENDEVICESOFT openLoopback) {
  const bool set = !std::getenv("ALSOFT_DRIVERS") && setenv("ALSOFT_DRIVERS", "null", 0) == 0;
  ALCdevice* device = openLoopback(nullptr);
  if (set) unsetenv("ALSOFT_DRIVERS");
  return device;
}

// Our world is left-handed (+Z forward); OpenAL's is right-handed: mirror Z on the way in.
void alVec(ALuint src, ALenum what, vec3 v) { alSource3f(src, what, v.x, v.y, -v.z); }

class OpenAlBackend : public AudioBackend {
 public:
  ~OpenAlBackend() override {
    for (auto& [id, v] : voices_) alDeleteSources(1, &v.source);
    for (ALuint s : freeSources_) alDeleteSources(1, &s);
    for (auto& [clip, b] : buffers_) alDeleteBuffers(1, &b.buffer);
    alcMakeContextCurrent(nullptr);
    if (context_) alcDestroyContext(context_);
    if (device_) alcCloseDevice(device_);
  }

  bool open(bool forceSilent) {
    if (!forceSilent && soundOutputLikely()) device_ = alcOpenDevice(nullptr);
    if (device_) {
      // No effect sends: the game plays no reverb or other effect, and each of the 256 voices
      // OpenAL makes with a context (whatever number of sources is asked for) would keep
      // mixing state for them, 0.75 MB in all.
      const ALCint attrs[] = {ALC_MAX_AUXILIARY_SENDS, 0, 0};
      context_ = alcCreateContext(device_, attrs);
      if (context_ && alcMakeContextCurrent(context_)) {
        const ALCchar* n = alcGetString(device_, ALC_DEVICE_SPECIFIER);
        log(std::string("Audio: OpenAL on \"") + (n ? n : "default") + "\"");
        return finishSetup();
      }
      if (context_) alcDestroyContext(context_);
      context_ = nullptr;
      alcCloseDevice(device_);
      device_ = nullptr;
    }
    return openLoopback(forceSilent);
  }

  std::string name() const override { return loopback_ ? "openal-silent" : "openal"; }

  void prepare(const AudioClipRef& clip) override {
    if (clip && clip->frames() > 0) bufferOf(clip);
  }

  VoiceId start(const AudioClipRef& clip, const VoiceParams& params, const std::string& source) override {
    if (!clip || clip->frames() == 0) return 0;
    const ALuint buffer = bufferOf(clip);
    if (!buffer) return 0;
    const ALuint src = takeSource(source);
    if (!src) return 0;
    alSourcei(src, AL_BUFFER, static_cast<ALint>(buffer));
    apply(src, params);
    alSourcePlay(src);
    const VoiceId id = next_++;
    voices_[id] = {src, clip};
    return id;
  }

  void update(VoiceId voice, const VoiceParams& params) override {
    if (auto it = voices_.find(voice); it != voices_.end()) apply(it->second.source, params);
  }

  void stop(VoiceId voice) override {
    if (auto it = voices_.find(voice); it != voices_.end()) release(it);
  }

  void setPaused(VoiceId voice, bool paused) override {
    if (auto it = voices_.find(voice); it != voices_.end()) {
      if (paused)
        alSourcePause(it->second.source);
      else
        alSourcePlay(it->second.source);
    }
  }

  void holdAll(bool held) override {
    if (held == held_) return;
    held_ = held;
    for (auto& [id, v] : voices_) {
      ALint state = 0;
      alGetSourcei(v.source, AL_SOURCE_STATE, &state);
      if (held && state == AL_PLAYING) {
        alSourcePause(v.source);
        v.heldByCover = true;
      } else if (!held && v.heldByCover) {
        alSourcePlay(v.source);
        v.heldByCover = false;
      }
    }
  }

  bool playing(VoiceId voice) const override {
    auto it = voices_.find(voice);
    if (it == voices_.end()) return false;
    ALint state = 0;
    alGetSourcei(it->second.source, AL_SOURCE_STATE, &state);
    return state == AL_PLAYING || state == AL_PAUSED || state == AL_INITIAL;
  }

  float time(VoiceId voice) const override {
    auto it = voices_.find(voice);
    if (it == voices_.end()) return 0;
    ALfloat t = 0;
    alGetSourcef(it->second.source, AL_SEC_OFFSET, &t);
    return t;
  }

  void setListener(vec3 position, quat rotation) override {
    const vec3 f = rotation * vec3(0, 0, 1), u = rotation * vec3(0, 1, 0);
    const ALfloat orientation[6] = {f.x, f.y, -f.z, u.x, u.y, -u.z};
    alListener3f(AL_POSITION, position.x, position.y, -position.z);
    alListenerfv(AL_ORIENTATION, orientation);
  }

  void setMasterVolume(float volume) override { alListenerf(AL_GAIN, std::clamp(volume, 0.0f, 1.0f)); }

  void tick(float realDelta) override {
    if (loopback_) {
      // The silent device plays only as far as we render it: render this frame's share and drop it.
      std::size_t frames = static_cast<std::size_t>(std::clamp(realDelta, 0.0f, 0.5f) * kLoopbackRate + carry_);
      carry_ = std::clamp(realDelta, 0.0f, 0.5f) * kLoopbackRate + carry_ - static_cast<float>(frames);
      // In slices through one small buffer: a long frame (up to half a second) needs no more.
      while (frames > 0) {
        const std::size_t n = std::min(frames, kScratchFrames);
        renderSamples_(device_, scratch_.data(), static_cast<ALCsizei>(n));
        frames -= n;
      }
    }
    for (auto it = voices_.begin(); it != voices_.end();) {
      ALint state = 0;
      alGetSourcei(it->second.source, AL_SOURCE_STATE, &state);
      if (state == AL_STOPPED)
        it = release(it);
      else
        ++it;
    }
  }

 private:
  struct Voice {
    ALuint source;
    AudioClipRef clip;  // kept alive while it plays
    bool heldByCover = false;
  };
  struct Buffer {
    std::weak_ptr<AudioClip> clip;
    ALuint buffer;
  };

  bool openLoopback(bool forced) {
    if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) {
      logWarning("Audio: no sound device and no silent device: sound is off");
      return false;
    }
    auto openLoop = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    renderSamples_ = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
    if (!openLoop || !renderSamples_ || !(device_ = openSilentDevice(openLoop))) {
      logWarning("Audio: no sound device and no silent device: sound is off");
      return false;
    }
    const ALCint attrs[] = {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT, ALC_SHORT_SOFT,
                            ALC_FREQUENCY, kLoopbackRate, ALC_MAX_AUXILIARY_SENDS, 0, 0};
    context_ = alcCreateContext(device_, attrs);
    if (!context_ || !alcMakeContextCurrent(context_)) {
      logWarning("Audio: the silent device does not start: sound is off");
      return false;
    }
    loopback_ = true;
    if (forced) log("Audio: OpenAL on a silent device");
    else logWarning("Audio: no sound device could be opened; playing on a silent device");
    return finishSetup();
  }

  bool finishSetup() {
    alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
    return true;
  }

  ALuint bufferOf(const AudioClipRef& clip) {
    auto it = buffers_.find(clip.get());
    if (it != buffers_.end()) {
      if (!it->second.clip.expired()) return it->second.buffer;
      alDeleteBuffers(1, &it->second.buffer);  // a new clip at a freed clip's address
      buffers_.erase(it);
    }
    std::vector<std::int16_t> pcm(clip->samples().size());
    std::transform(clip->samples().begin(), clip->samples().end(), pcm.begin(),
                   [](float v) { return static_cast<std::int16_t>(std::lround(std::clamp(v, -1.0f, 1.0f) * 32767.0f)); });
    ALuint b = 0;
    alGetError();
    alGenBuffers(1, &b);
    alBufferData(b, clip->channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, pcm.data(),
                 static_cast<ALsizei>(pcm.size() * sizeof(std::int16_t)), clip->sampleRate());
    if (alGetError() != AL_NO_ERROR) {
      logWarning("Audio: clip \"" + clip->name() + "\" cannot be loaded");
      if (b) alDeleteBuffers(1, &b);
      return 0;
    }
    buffers_[clip.get()] = {clip, b};
    // OpenAL holds its own copy now; samples that can be made again need not stay twice.
    clip->releaseSamples();
    return b;
  }

  ALuint takeSource(const std::string& who) {
    if (!freeSources_.empty()) {
      const ALuint s = freeSources_.back();
      freeSources_.pop_back();
      return s;
    }
    if (voices_.size() >= kMaxVoices) {
      if (!warnedFull_) logWarning("Audio: more than " + std::to_string(kMaxVoices) + " sounds at once; \"" + who + "\" stays silent");
      warnedFull_ = true;
      return 0;
    }
    ALuint s = 0;
    alGetError();
    alGenSources(1, &s);
    return alGetError() == AL_NO_ERROR ? s : 0;
  }

  std::unordered_map<VoiceId, Voice>::iterator release(std::unordered_map<VoiceId, Voice>::iterator it) {
    const ALuint s = it->second.source;
    alSourceStop(s);
    alSourcei(s, AL_BUFFER, 0);
    freeSources_.push_back(s);
    return voices_.erase(it);
  }

  static void apply(ALuint src, const VoiceParams& p) {
    alSourcef(src, AL_GAIN, std::max(0.0f, p.volume));
    alSourcef(src, AL_PITCH, std::clamp(p.pitch, 0.01f, 4.0f));
    alSourcei(src, AL_LOOPING, p.loop ? AL_TRUE : AL_FALSE);
    const bool spatial = p.spatialBlend >= 0.5f;
    alSourcei(src, AL_SOURCE_RELATIVE, spatial ? AL_FALSE : AL_TRUE);
    alSourcef(src, AL_REFERENCE_DISTANCE, 5.0f);
    alVec(src, AL_POSITION, spatial ? p.position : vec3(0.0f));
  }

  ALCdevice* device_ = nullptr;
  ALCcontext* context_ = nullptr;
  bool loopback_ = false;
  bool held_ = false;
  bool warnedFull_ = false;
  LPALCRENDERSAMPLESSOFT renderSamples_ = nullptr;
  static constexpr std::size_t kScratchFrames = 1024;
  std::array<std::int16_t, kScratchFrames * 2> scratch_{};  // stereo
  float carry_ = 0;
  std::unordered_map<VoiceId, Voice> voices_;
  std::vector<ALuint> freeSources_;
  std::unordered_map<const AudioClip*, Buffer> buffers_;
  VoiceId next_ = 1;
};

}  // namespace

std::unique_ptr<AudioBackend> makeOpenAlBackend(bool forceSilent) {
  auto b = std::make_unique<OpenAlBackend>();
  if (!b->open(forceSilent)) return nullptr;
  return b;
}

}  // namespace engine
