#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace engine {

/// PBKDF2 with HMAC-SHA1 (RFC 2898) of the pass phrase's bytes and the salt; returns `length`
/// bytes of key, or an empty vector if the library call fails or `iterations` < 1.
std::vector<std::uint8_t> pbkdf2HmacSha1(std::string_view passPhrase, std::span<const std::uint8_t> salt,
                                         int iterations, std::size_t length);

/// Fills `out` from the operating system's cryptographic random source; false on failure
/// (then `out` must not be used).
bool secureRandomBytes(std::span<std::uint8_t> out);

}  // namespace engine
