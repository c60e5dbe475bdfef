/*
 * Passes the number of the pressed star to rate(), which repaints the whole row, so a later, lower
 * choice also clears stars. Submitting only switches panels.
 */
#include "game/menus/Ratingss.h"

#include "engine/ui/Image.h"

void Ratingss::rate(int stars) {
  const engine::Ref<engine::GameObject>* all[] = {&btn1, &btn2, &btn3, &btn4, &btn5};
  // With stars = 3, indexes 0 to 2 get kChosen, and 3 and 4 get kNotChosen.
  for (int i = 0; i < 5; ++i)
    if (engine::GameObject* b = all[i]->get())
      if (auto* img = b->getComponent<engine::Image>()) img->color = i < stars ? kChosen : kNotChosen;
  engine::setActive(submit, true);
}

void Ratingss::onSubmit() {
  engine::setActive(Rating, false);
  engine::setActive(submit, false);
  engine::setActive(Thankyou, true);
}

const engine::MethodTable& Ratingss::methods() const {
  static const auto table = engine::MethodTable::of<Ratingss>("Ratingss", [](auto& t) {
    t.call("onRate1", &Ratingss::onRate1);
    t.call("onRate2", &Ratingss::onRate2);
    t.call("onRate3", &Ratingss::onRate3);
    t.call("onRate4", &Ratingss::onRate4);
    t.call("onRate5", &Ratingss::onRate5);
    t.call("onSubmit", &Ratingss::onSubmit);
  });
  return table;
}
