#pragma once
// A privacy notice shown until the player accepts it once ("PrivacyPolicy" = 1); its close
// button appears after 6 s.

#include "engine/core/Component.h"

class loadingscript : public engine::Component {
 public:
  /// The notice panel.
  engine::Ref<engine::GameObject> Privacy;
  /// Its close button, hidden at first.
  engine::Ref<engine::GameObject> Exitbutton;

  /// The accept button: stores the acceptance once and hides the notice.
  void WaitforLoad();
  /// Delayed call "Exitbutton1": shows the close button.
  void Exitbutton1();

  void onStart() override;
  void onUpdate() override;
  const engine::MethodTable& methods() const override;
  std::string typeName() const override { return "loadingscript"; }
};
