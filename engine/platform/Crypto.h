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

/// Starts the cryptographic library (also TLS's, under the web client) without the text of its
/// error codes: loading it touches about half a megabyte of the library and its tables, for
/// messages the game never shows (a failure is logged in its own words, with the code). Call
/// it before anything else uses the library: later starts that ask for the texts are ignored.
void startCryptoWithoutErrorTexts();

/// Fills `out` from the operating system's cryptographic random source; false on failure
/// (then `out` must not be used).
bool secureRandomBytes(std::span<std::uint8_t> out);

}  // namespace engine
