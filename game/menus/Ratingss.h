#pragma once
// The star-rating panel: five star buttons tint green up to the one chosen and white after
// it, the submit button appears, and submitting thanks the player. Nothing is stored or sent.

#include "engine/core/Component.h"
#include "engine/core/Math.h"

class Ratingss : public engine::Component {
 public:
  /// The tint of a chosen star and of one not chosen.
  static constexpr engine::Color kChosen{0.3f, 0.9f, 0.35f, 1};
  static constexpr engine::Color kNotChosen{1, 1, 1, 1};

  engine::Ref<engine::GameObject> Rating;
  engine::Ref<engine::GameObject> Thankyou;
  /// Hidden until a star is chosen.
  engine::Ref<engine::GameObject> submit;
  /// The star buttons, left to right; their images are tinted.
  engine::Ref<engine::GameObject> btn1, btn2, btn3, btn4, btn5;

  void onRate1() { rate(1); }
  void onRate2() { rate(2); }
  void onRate3() { rate(3); }
  void onRate4() { rate(4); }
  void onRate5() { rate(5); }
  void onSubmit();

  const engine::MethodTable& methods() const override;
  std::string typeName() const override { return "Ratingss"; }

 private:
  void rate(int stars);
};
