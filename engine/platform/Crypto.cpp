/*
 * Wraps OpenSSL's key derivation, start-up and random bytes. OpenSSL takes int lengths here, so
 * oversized key derivation inputs are refused while large random requests are split.
 */
#include "engine/platform/Crypto.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <limits>

namespace engine {

std::vector<std::uint8_t> pbkdf2HmacSha1(std::string_view passPhrase, std::span<const std::uint8_t> salt,
                                         int iterations, std::size_t length) {
  constexpr std::size_t kIntMax = static_cast<std::size_t>(std::numeric_limits<int>::max());
  // Checked before the casts below, which would otherwise turn a size above INT_MAX into a wrong
  // or negative length.
  if (iterations < 1 || passPhrase.size() > kIntMax || salt.size() > kIntMax || length > kIntMax) {
    return {};
  }
  std::vector<std::uint8_t> key(length);
  const int ok = PKCS5_PBKDF2_HMAC_SHA1(passPhrase.data(), static_cast<int>(passPhrase.size()),
                                        salt.data(), static_cast<int>(salt.size()), iterations,
                                        static_cast<int>(length), key.data());
  if (ok != 1) return {};
  return key;
}

void startCryptoWithoutErrorTexts() { OPENSSL_init_crypto(OPENSSL_INIT_NO_LOAD_CRYPTO_STRINGS, nullptr); }

bool secureRandomBytes(std::span<std::uint8_t> out) {
  // RAND_bytes takes an int count; draw large requests in pieces.
  constexpr std::size_t kChunk = 1u << 20;
  for (std::size_t offset = 0; offset < out.size(); offset += kChunk) {
    const std::size_t n = std::min(kChunk, out.size() - offset);
    // A request of 2.5 MiB draws 1, 1 and 0.5 MiB; a failure part-way leaves the earlier pieces
    // already written.
    if (RAND_bytes(out.data() + offset, static_cast<int>(n)) != 1) return false;
  }
  return true;
}

}  // namespace engine
