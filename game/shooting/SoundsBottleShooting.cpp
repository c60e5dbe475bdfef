/*
 * Plays the scene's sounds along two routes: loops and praise go to audio sources on other
 * objects, while the clapping and the cry share this object's own source through playOnce. That
 * source is obtained in onStart, so until then playOnce only writes a debug line. The static
 * instance follows whichever component started last.
 */
#include "game/shooting/SoundsBottleShooting.h"

#include <nlohmann/json.hpp>

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

engine::Ref<SoundsBottleShooting> SoundsBottleShooting::instance;

namespace {

// Passes a missing object on as a null source, so callers need a single check for both cases.
engine::AudioSource* sourceOf(engine::GameObject* go) { return go ? go->getComponent<engine::AudioSource>() : nullptr; }

// A loop from a source: the clip, played, looping.
void playLoop(engine::AudioSource* source, const engine::AudioClipRef& clip) {
  if (!source || !clip) return;
  source->clip = clip;
  source->play();
  source->loop = true;
}

}  // namespace

const engine::MethodTable& SoundsBottleShooting::methods() const {
  static const auto table = engine::MethodTable::of<SoundsBottleShooting>("SoundsBottleShooting", [](auto& t) {
    t.call("PlayPlayerBreathSound", &SoundsBottleShooting::PlayPlayerBreathSound);
    t.call("PlayWindSound", &SoundsBottleShooting::PlayWindSound);
    t.call("ApplySoundClipOnPlayer", &SoundsBottleShooting::ApplySoundClipOnPlayer);
    t.call("AppreciataSound", &SoundsBottleShooting::AppreciataSound);
    t.call("GirlKilledFunction", &SoundsBottleShooting::GirlKilledFunction);
    t.call("ClapFunction", &SoundsBottleShooting::ClapFunction);
  });
  return table;
}

void SoundsBottleShooting::onStart() {
  instance = this;
  MyAudioSource = AddAudio(true, 1);
}

void SoundsBottleShooting::onDestroy() {
  // Cleared only if it still points here: when a second component has started since, instance
  // belongs to that one and must survive this destruction.
  if (instance.get() == this) instance.reset();
}

// Reuses an existing source before adding one, so a second call does not stack sources. It also
// means the loop and volume settings of a source placed in the scene are overwritten.
engine::AudioSource* SoundsBottleShooting::AddAudio(bool loop, float volume) {
  engine::AudioSource* source = getComponent<engine::AudioSource>();
  if (!source) source = gameObject().addComponent<engine::AudioSource>();
  source->loop = loop;
  source->volume = volume;
  return source;
}

void SoundsBottleShooting::PlayWindSound() {
  engine::log("Wind Audio Should Play");
  playLoop(sourceOf(CanvasAudioSource.get()), WindSound);
}

void SoundsBottleShooting::PlayPlayerBreathSound() {
  engine::log("Breath Audio Should Play");
  playLoop(sourceOf(ShootingPlayer.get()), BreathSound);
}

void SoundsBottleShooting::ApplySoundClipOnPlayer() { playLoop(sourceOf(engine::GameObject::find("Player")), BreathSound); }

void SoundsBottleShooting::AppreciataSound() {
  engine::AudioSource* source = sourceOf(engine::GameObject::find("GirlData"));
  if (!source) return;
  // Has to come before the pick, because an empty list has no valid index.
  if (AppreciationSoundAry.empty()) {
    engine::logWarning("SoundsBottleShooting: AppreciationSoundAry is empty; no praise");
    return;
  }
  // The upper bound is exclusive, so the list size can be passed as it is: three clips give index
  // 0, 1 or 2. An entry may itself be an unset clip, hence the check that follows.
  appreciationSond = AppreciationSoundAry[static_cast<std::size_t>(
      engine::Random::range(0, static_cast<int>(AppreciationSoundAry.size())))];
  if (!appreciationSond) return;
  source->clip = appreciationSond;
  source->loop = false;
  source->play();
}

void SoundsBottleShooting::GirlKilledFunction() { playOnce(GirlKilled, "GirlKilled"); }

void SoundsBottleShooting::ClapFunction() { playOnce(clapSound, "clapSound"); }

// The label is used only in the debug line, which names the source if that is missing and
// otherwise the clip.
void SoundsBottleShooting::playOnce(const engine::AudioClipRef& clip, const char* what) {
  engine::AudioSource* source = MyAudioSource.get();
  if (!source || !clip) {
    engine::logDebug(std::string("SoundsBottleShooting: no ") + (source ? what : "own audio source"));
    return;
  }
  // The own source is set to loop: a one-shot plays the clip once all the same.
  source->clip = clip;
  source->playOneShot(clip);
}

void SoundsBottleShooting::PlayTargetHitPoints(const engine::AudioClipRef& clip) {
  engine::AudioSource* source = archerSoundObj.get();
  if (!source || !clip) return;
  // Volume and looping are set on every call, so whatever the source was last used for does not
  // carry over into a score call.
  source->volume = 1;
  source->clip = clip;
  source->loop = false;
  source->play();
}

void SoundsBottleShooting::describe(nlohmann::json& out) const {
  out["AppreciationSoundAry"] = AppreciationSoundAry.size();
  out["appreciationSond"] = appreciationSond ? appreciationSond->name() : "";
}
