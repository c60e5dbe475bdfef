#pragma once
// Where the player's ears are (usually on the view camera). The first enabled listener on
// an active object places the back end's listener each frame; without one it stays at the origin.

#include "engine/core/Component.h"

namespace engine {

class AudioListener : public Component {
 public:
  void onWake() override;
  std::string typeName() const override { return "AudioListener"; }
};

}  // namespace engine
