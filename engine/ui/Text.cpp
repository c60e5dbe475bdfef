/*
 * Adds a text's content and font size to its JSON description.
 */
#include "engine/ui/Text.h"

#include <nlohmann/json.hpp>

namespace engine {

void Text::describe(nlohmann::json& out) const {
  out["text"] = text;
  out["fontSize"] = fontSize;
}

}  // namespace engine
