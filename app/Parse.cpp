/*
 * Converts text to numbers strictly: from_chars must consume every character, so "1.5s" fails, as
 * do "inf" and "nan", and out keeps its old value on failure.
 */
#include "app/Parse.h"

#include <charconv>
#include <cmath>

namespace app {

bool parseNumber(std::string_view text, double& out) {
  double v = 0;
  const auto r = std::from_chars(text.data(), text.data() + text.size(), v);
  if (r.ec != std::errc() || r.ptr != text.data() + text.size() || !std::isfinite(v)) return false;
  out = v;
  return true;
}

bool parseNumber(std::string_view text, float& out) {
  double v = 0;
  if (!parseNumber(text, v)) return false;
  out = static_cast<float>(v);
  return true;
}

}  // namespace app
