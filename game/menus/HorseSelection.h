#pragma once
// A model carousel: shows one model of a list at a time, wrapping at both ends, records
// the model on show in "SelectedHorse", and offers the control that takes an open model
// (index up to "Playerselect1", clamped into 0..3) into play. The arrow keys step it too.

#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"

namespace engine {
class Text;
}

class HorseSelection : public engine::Component {
 public:
  std::vector<engine::Ref<engine::GameObject>> GOList;
  int _currentID = 0;
  /// "Playerselect1" as read at start.
  int levelOpen = 0;
  /// The control that takes an open model into play.
  engine::Ref<engine::GameObject> nextbtn;
  engine::Ref<engine::Text> textselect;
  engine::AudioClipRef buttonSound;

  void ShowNext();
  void ShowPrevious();
  /// Shows model `ID` (the count wraps to 0, below 0 to the last) and records it.
  void ShowID(int ID);
  /// The previous build index.
  void ButtonBack();
  /// The next build index.
  void ButtonNexLevel();

  void onStart() override;
  void onUpdate() override;
  const engine::MethodTable& methods() const override;
  std::string typeName() const override { return "HorseSelection"; }

 private:
  void click();
};
