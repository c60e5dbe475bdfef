#pragma once
// The weapon screen's carousel of three finishes and its coin shop: forward and back
// buttons move between positions 1..3, each putting a finish on the rifle's material and
// switching the description panels and buttons; two purchases (2500 and 4000 coins) are
// paid from "coinscore"; the play button leaves for the gameplay scene after 6 s.
//
// The chosen finish `x` lives for the whole run and is never stored; it is inline so the
// gameplay code reads it without linking the weapon screen.

#include "engine/core/Component.h"
#include "engine/render/Material.h"

namespace engine {
class Text;
}

class BUY_Vehicals : public engine::Component {
 public:
  /// 0 none chosen in this run; 1 position 2, 2 position 3, 3 position 1 after coming back.
  static inline int x = 0;

  // [SECTION] Scene fields
  /// The material of the weapon model on show; its main texture shows the finish.
  engine::MaterialRef Gun;
  engine::TextureRef Gun1, Gun2, Gun3;
  /// Description panels of positions 1, 2 and 3.
  engine::Ref<engine::GameObject> spec1, spec2, spec3;
  /// Forward buttons of positions 1 and 2; backward buttons of positions 2 and 3.
  engine::Ref<engine::GameObject> n1, n2, p1, p2;
  /// Buy controls of the 2500-coin and the 4000-coin purchase.
  engine::Ref<engine::GameObject> Buy2, Buy3;
  /// The message that the coins are not enough.
  engine::Ref<engine::GameObject> Coins_Low;
  engine::Ref<engine::Text> Coins;
  /// The loading panel shown before the gameplay scene.
  engine::Ref<engine::GameObject> loading1;

  // [SECTION] Operations bound to the scene's buttons
  void next1();
  void next2();
  void perious1();
  void perious2();
  void BuyV2();
  void BuyV3();
  /// Play: shows loading1 and loads the gameplay scene 6 s later.
  void LoadWait();
  /// Delayed call "Select": loads "GamePlay_LS6".
  void Select();
  /// Back: the previous build index ("Mission_LS6").
  void OnBtnBack();

  void onStart() override;
  void onUpdate() override;
  const engine::MethodTable& methods() const override;
  std::string typeName() const override { return "BUY_Vehicals"; }
  void describe(nlohmann::json& out) const override;

 private:
  void buy(int price, const char* boughtKey);
  void finish(const engine::TextureRef& texture);
};
