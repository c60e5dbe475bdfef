#pragma once
// The shooting scene's reaction sounds: praise after a broken bottle, the clapping, the
// bystander's death cry, the archery score calls, and the breath and wind loops started with
// the level. Each sound plays from the audio source its field names; a missing source or
// clip skips that sound.

#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"

namespace engine {
class AudioSource;
}

class SoundsBottleShooting : public engine::Component {
 public:
  /// The scene's sound component, set when it starts, cleared when it is destroyed.
  static engine::Ref<SoundsBottleShooting> instance;

  // [SECTION] Set in the scene
  /// The sniper's object; its audio source plays the breath loop.
  engine::Ref<engine::GameObject> ShootingPlayer;
  /// Its audio source plays the wind loop.
  engine::Ref<engine::GameObject> CanvasAudioSource;
  engine::AudioClipRef BreathSound, WindSound;
  /// Praise lines; one is picked at random per broken bottle.
  std::vector<engine::AudioClipRef> AppreciationSoundAry;
  engine::AudioClipRef clapSound, GirlKilled;
  engine::AudioClipRef ten_Points, eight_Points, six_Points, four_Points, two_Points;
  /// Plays the archery score calls.
  engine::Ref<engine::AudioSource> archerSoundObj;

  // [SECTION] Run time
  /// The praise line picked last.
  engine::AudioClipRef appreciationSond;
  /// The component's own audio source (clapping and the cry).
  engine::Ref<engine::AudioSource> MyAudioSource;

  /// The object's own audio source (added when it has none), set to loop or not at a volume 0..1.
  engine::AudioSource* AddAudio(bool loop, float volume);
  /// Breath loop from ShootingPlayer's audio source.
  void PlayPlayerBreathSound();
  /// Wind loop from CanvasAudioSource's audio source.
  void PlayWindSound();
  /// Breath loop from the audio source of the object named "Player".
  void ApplySoundClipOnPlayer();
  /// A random praise line, once, from the audio source of the object named "GirlData".
  void AppreciataSound();
  /// The death cry, once.
  void GirlKilledFunction();
  /// The clapping, once.
  void ClapFunction();
  /// An archery score call, once, from archerSoundObj (its looping switched off).
  void PlayTargetHitPoints(const engine::AudioClipRef& clip);

  void onStart() override;
  void onDestroy() override;
  const engine::MethodTable& methods() const override;
  std::string typeName() const override { return "SoundsBottleShooting"; }
  void describe(nlohmann::json& out) const override;

 private:
  void playOnce(const engine::AudioClipRef& clip, const char* what);
};
