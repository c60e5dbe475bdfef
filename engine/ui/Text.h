#pragma once
// A text on a canvas: content, font size in canvas units, colour and alignment in its rectangle.

#include <string>

#include "engine/ui/Graphic.h"
#include "engine/ui/TextAnchor.h"

namespace engine {

class Text : public Graphic {
 public:
  Text() { color = {0.196f, 0.196f, 0.196f, 1}; }

  std::string text;
  int fontSize = 14;
  TextAnchor alignment = TextAnchor::UpperLeft;
  /// Lines break at the rectangle's width.
  bool wordWrap = true;

  std::string typeName() const override { return "Text"; }
  void describe(nlohmann::json& out) const override;
};

}  // namespace engine
