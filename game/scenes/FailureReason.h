#pragma once
// The failure dialog's reason line: when the panel it sits on is shown, it writes the first
// reason whose check holds (checks in order of precedence: hitting the bystander before the
// bullets that ran out after that shot), or the fallback.

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace engine {
class Text;
}

class FailureReason : public engine::Component {
 public:
  struct Reason {
    std::function<bool()> holds;
    std::string text;
  };
  engine::Ref<engine::Text> line;
  std::vector<Reason> reasons;
  std::string fallback = "Try again";

  /// The text for the state of the level now.
  std::string current() const;

  void onEnable() override;
  std::string typeName() const override { return "FailureReason"; }
};
