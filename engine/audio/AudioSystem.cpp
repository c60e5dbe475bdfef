#include "engine/audio/AudioSystem.h"

#include <algorithm>

#include "engine/core/GameObject.h"

namespace engine {

void AudioListener::onWake() { Engine::current().system<AudioSystem>().add(*this); }

AudioSystem::AudioSystem() : backend_(std::make_unique<NullAudioBackend>()) {}

AudioSystem::~AudioSystem() = default;

void AudioSystem::setBackend(std::unique_ptr<AudioBackend> backend) {
  backend_ = backend ? std::move(backend) : std::make_unique<NullAudioBackend>();
  backend_->setMasterVolume(master_);
}

void AudioSystem::setMasterVolume(float v) {
  master_ = std::clamp(v, 0.0f, 1.0f);
  backend_->setMasterVolume(master_);
}

void AudioSystem::add(AudioSource& s) { sources_.emplace_back(&s); }
void AudioSystem::add(AudioListener& l) { listeners_.emplace_back(&l); }

void AudioSystem::endFrame() {
  std::erase_if(listeners_, [](const Ref<AudioListener>& r) { return !r; });
  for (const auto& l : listeners_)
    if (l->isActiveAndEnabled()) {
      backend_->setListener(l->transform().position(), l->transform().rotation());
      break;
    }
  // Clips made this frame (a scene build, a kit) go to the back end now, not at their first
  // play: a clip that is not played for a while, or not in this level, is then held once,
  // by the back end, in the format it plays.
  for (const auto& made : AudioClip::takeNew())
    if (const AudioClipRef clip = made.lock()) backend_->prepare(clip);
  std::erase_if(sources_, [](const Ref<AudioSource>& r) { return !r; });
  for (const auto& s : sources_) s->sync();
  // A covered app's sound stands still with its game time.
  backend_->holdAll(Engine::current().covered());
  backend_->tick(Engine::current().clock().realDelta);
}

void AudioSystem::shutdown() {
  for (const auto& s : sources_)
    if (s) s->stop();
}

}  // namespace engine
