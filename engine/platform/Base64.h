#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// Standard Base64 (alphabet A-Z a-z 0-9 + /, "=" padding) of the bytes; no line breaks.
std::string base64Encode(std::span<const std::uint8_t> bytes);

/// Decodes standard padded Base64. Space, tab, CR and LF are ignored anywhere in the text;
/// anything else outside the standard form (other characters, a length that is not a multiple
/// of four, "=" before the end or more than two of them) gives nullopt. Empty text gives no bytes.
std::optional<std::vector<std::uint8_t>> base64Decode(std::string_view text);

}  // namespace engine
