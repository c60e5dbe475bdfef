#pragma once
// A progress ring: its image fills radially over 10 s of game time, its text shows the
// percentage and then "Done!".

#include "engine/core/Component.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

class circlefill : public engine::Component {
 public:
  /// The ring (radial fill).
  engine::Ref<engine::Image> img;
  engine::Ref<engine::Text> loadingtext;

  /// A fill as a whole percentage, "0%" .. "100%".
  static std::string percentText(float fill);

  void onUpdate() override;
  std::string typeName() const override { return "circlefill"; }
};
