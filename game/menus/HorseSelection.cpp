/*
 * Shows one model at a time, with ShowID as the single place that switches. The buttons and arrow
 * keys pass it the neighbour of _currentID; it wraps the number, hides the old model, shows the
 * new one and stores it in "SelectedHorse". onStart must run first, because it hides the whole
 * list and sets levelOpen, which ShowID compares against.
 */
#include "game/menus/HorseSelection.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/platform/Settings.h"
#include "engine/ui/Text.h"

using engine::Settings;

void HorseSelection::click() {
  if (auto* source = getComponent<engine::AudioSource>()) source->playOneShot(buttonSound);
}

void HorseSelection::onStart() {
  Settings::setInt("SelectedHorse", 0);
  engine::Time::setTimeScale(1);
  // ShowID hides only the model at _currentID, so any other model left active in the scene has to
  // be hidden here.
  for (const auto& model : GOList) engine::setActive(model, false);
  // The clamped value is written back: a missing key is stored as 0, and 7 becomes 3.
  if (Settings::getInt("Playerselect1", 0) <= 0) Settings::setInt("Playerselect1", 0);
  if (Settings::getInt("Playerselect1", 0) >= 3) Settings::setInt("Playerselect1", 3);
  levelOpen = Settings::getInt("Playerselect1", 0);
  ShowID(0);
}

void HorseSelection::onUpdate() {
  if (engine::Input::keyPressed(engine::Key::RightArrow)) {
    click();
    ShowNext();
  }
  if (engine::Input::keyPressed(engine::Key::LeftArrow)) {
    click();
    ShowPrevious();
  }
}

void HorseSelection::ShowID(int ID) {
  // An empty list shows nothing and writes nothing.
  if (GOList.empty()) return;
  const int count = static_cast<int>(GOList.size());
  if (ID == count) ID = 0;
  // Stepping back from model 0 arrives as -1 and shows the last one; lower numbers land there too.
  if (ID < 0) ID = count - 1;
  // With 4 models, 9 becomes 1.
  if (ID > count) ID = ID % count;  // a jump past the end lands inside the list
  // Hiding comes before showing, so a list of one model, where old and new are the same, still
  // ends up visible. The range test covers a _currentID that does not fit the list.
  if (_currentID >= 0 && _currentID < count) engine::setActive(GOList[static_cast<std::size_t>(_currentID)], false);
  _currentID = ID;
  // The bound is inclusive: a levelOpen of 0 opens model 0, and 3 opens models 0 to 3.
  if (ID <= levelOpen) {
    engine::setActive(nextbtn, true);
    if (engine::Text* t = textselect.get()) t->text.clear();
  }
  engine::setActive(GOList[static_cast<std::size_t>(ID)], true);
  Settings::setInt("SelectedHorse", ID);
  engine::log("SelectedHorse " + std::to_string(ID));
}

void HorseSelection::ShowNext() {
  click();
  ShowID(_currentID + 1);
}

void HorseSelection::ShowPrevious() {
  click();
  ShowID(_currentID - 1);
}

void HorseSelection::ButtonNexLevel() {
  click();
  engine::Scenes().load(engine::Scenes().activeIndex() + 1);
}

void HorseSelection::ButtonBack() {
  click();
  engine::Scenes().load(engine::Scenes().activeIndex() - 1);
}

const engine::MethodTable& HorseSelection::methods() const {
  static const auto table = engine::MethodTable::of<HorseSelection>("HorseSelection", [](auto& t) {
    t.call("ShowNext", &HorseSelection::ShowNext);
    t.call("ShowPrevious", &HorseSelection::ShowPrevious);
    t.call("ShowID", &HorseSelection::ShowID);
    t.call("ButtonBack", &HorseSelection::ButtonBack);
    t.call("ButtonNexLevel", &HorseSelection::ButtonNexLevel);
  });
  return table;
}
