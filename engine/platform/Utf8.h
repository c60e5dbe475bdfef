#pragma once

#include <string>
#include <string_view>

namespace engine {

/// The bytes read as UTF-8: valid sequences are kept, every maximal invalid piece becomes one
/// U+FFFD, so the result is always valid UTF-8 (as text decoders of the usual platforms do).
std::string utf8Decode(std::string_view bytes);

}  // namespace engine
