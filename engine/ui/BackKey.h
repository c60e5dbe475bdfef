#pragma once
// The device's back key (Escape on a desktop) on a screen: its release presses the first
// button of `buttons` that a tap at its middle would reach now (shown, pressable, nothing
// above it), as that tap would. Dialogs list their closing button before the screen's own
// back button, so the key closes what is open first.
//
// The key is the screen's only when, as it goes down, one of the buttons could be pressed:
// a press while something covers them (a full-screen promotion that closes on the release),
// while the app was covered or in the first frame after (a full-screen ad closed by this
// key) does nothing on its release.

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"

namespace engine {

class BackKey : public Component {
 public:
  std::vector<Ref<Button>> buttons;

  /// The first listed button the key would press now, or nullptr.
  Button* target() const;

  void onUpdate() override;
  std::string typeName() const override { return "BackKey"; }

 private:
  bool armed_ = false;
  std::uint64_t lastFrame_ = 0;
};

}  // namespace engine
