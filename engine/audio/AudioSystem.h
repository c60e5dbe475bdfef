#pragma once
// The audio system of an engine: the back end (null until a host installs another), the
// sources and listeners, and the once-a-frame update. Made on first use through
// Engine::current().system<AudioSystem>().

#include <memory>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/core/Engine.h"

namespace engine {

class AudioSystem : public System {
 public:
  AudioSystem();
  ~AudioSystem() override;
  int order() const override { return 110; }

  /// Replaces the back end; playing voices of the old one are dropped. Null: a null back end.
  void setBackend(std::unique_ptr<AudioBackend> backend);
  AudioBackend& backend() { return *backend_; }
  /// The back end as the null back end (headless and tests), or nullptr.
  NullAudioBackend* nullBackend() { return dynamic_cast<NullAudioBackend*>(backend_.get()); }

  /// Master volume 0..1 (1 by default).
  void setMasterVolume(float v);
  float masterVolume() const { return master_; }

  void add(AudioSource& s);
  void add(AudioListener& l);

  /// Phase 8: places the listener, sends changed source parameters, advances the back end.
  void endFrame() override;
  void shutdown() override;

 private:
  std::unique_ptr<AudioBackend> backend_;
  std::vector<Ref<AudioSource>> sources_;
  std::vector<Ref<AudioListener>> listeners_;
  float master_ = 1;
};

}  // namespace engine
