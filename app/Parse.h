#pragma once
// Numbers typed on the command line and in scripts.

#include <string_view>

namespace app {

/// The whole text as a finite number (no spaces, no trailing characters); false when it is not one.
bool parseNumber(std::string_view text, double& out);
bool parseNumber(std::string_view text, float& out);

}  // namespace app
