#pragma once
// The main menu's hook that brings the advertising configuration reader into being: on
// the first wake of the run it copies the reader's template. At every start it asks the ad
// caller (once it exists) for the banner, and from the second visit of the run on also for
// the level-selection interstitial.

#include "engine/core/Component.h"
#include "engine/core/Template.h"

class Mainplayprefab : public engine::Component {
 public:
  /// True when the application starts; false from the first main-menu visit on.
  static inline bool onetime = true;

  /// Template object carrying the ad configuration reader.
  engine::TemplateRef xml_Readerobj;

  void onWake() override;
  void onStart() override;
};
