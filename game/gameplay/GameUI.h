#pragma once
// The flight mode's head-up display: kills against the level's total, the player's hit
// points, the icon of the weapon in hand, its ammunition or its reload progress; the pause
// key; and the player's death turned into the failure dialog 2 s later.

#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/ui/OverlaySkin.h"
#include "engine/ui/Text.h"

class GameManager;
namespace kits {
class PlayerController;
class WeaponController;
}  // namespace kits

class GameUI : public engine::Component {
 public:
  // [SECTION] Set in the scene
  engine::Ref<engine::Text> killedtext, healthtext, ammotext, Reloadingtext;
  /// Enemies of the level, shown after the kill count.
  int totalenemies = 0;
  /// One icon per weapon of the aircraft (4).
  std::vector<engine::Ref<engine::GameObject>> weaponicons;
  /// Played when the weapon icon changes, from the display's own audio source.
  engine::AudioClipRef buttonsound;
  /// Used for the display's drawing when set.
  engine::OverlaySkinRef skin;

  // [SECTION] Run time
  /// 0 flying, 1 the player is dead.
  int Mode = 0;
  /// The weapon whose icon is shown next.
  int i = 1;
  engine::Ref<GameManager> game;
  engine::Ref<kits::PlayerController> play;
  engine::Ref<kits::WeaponController> weapon;

  /// Shows the failure dialog.
  void death();

  void onStart() override;
  void onOverlay() override;
  const engine::MethodTable& methods() const override;
  std::string typeName() const override { return "GameUI"; }
  void describe(nlohmann::json& out) const override;

 private:
  void findPlayer();
};
