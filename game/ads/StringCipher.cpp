/*
 * Turns text into a self-contained Base64 envelope and back. Both directions derive the key from
 * the pass phrase and the salt carried in the envelope, so the pass phrase is all that the two
 * sides must share. A step that reports failure ends the call with an empty text.
 */
#include "game/ads/StringCipher.h"

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "engine/platform/Base64.h"
#include "engine/platform/Crypto.h"
#include "engine/platform/Rijndael.h"
#include "engine/platform/Utf8.h"

namespace EncryptStringSample {
namespace {

// 256 / 8 = 32 bytes; changing Keysize moves every offset in the envelope.
constexpr std::size_t kBytes = StringCipher::Keysize / 8;  // salt, vector, key and block alike

std::vector<std::uint8_t> deriveKey(std::string_view passPhrase, std::span<const std::uint8_t> salt) {
  return engine::pbkdf2HmacSha1(passPhrase, salt, StringCipher::DerivationIterations, kBytes);
}

}  // namespace

std::string StringCipher::Encrypt(std::string_view plainText, std::string_view passPhrase) {
  std::array<std::uint8_t, 2 * kBytes> saltAndIv{};
  if (!engine::secureRandomBytes(saltAndIv)) return {};
  const std::span<const std::uint8_t, kBytes> salt(saltAndIv.data(), kBytes);
  const std::span<const std::uint8_t, kBytes> iv(saltAndIv.data() + kBytes, kBytes);

  const std::vector<std::uint8_t> key = deriveKey(passPhrase, salt);
  // The fixed-size span below requires exactly 32 bytes, so a key of any other length must stop
  // here.
  if (key.size() != kBytes) return {};
  const auto* plain = reinterpret_cast<const std::uint8_t*>(plainText.data());
  const std::vector<std::uint8_t> cipher = engine::rijndael256CbcEncrypt(
      std::span<const std::uint8_t, kBytes>(key.data(), kBytes), iv, std::span(plain, plainText.size()));

  // Salt and vector go in front unencrypted because Decrypt needs both before it can decipher:
  // five bytes of text pad to one 32-byte block, giving 32 + 32 + 32 = 96 bytes before Base64.
  std::vector<std::uint8_t> envelope(saltAndIv.begin(), saltAndIv.end());
  envelope.insert(envelope.end(), cipher.begin(), cipher.end());
  return engine::base64Encode(envelope);
}

std::string StringCipher::Decrypt(std::string_view cipherText, std::string_view passPhrase) {
  const auto envelope = engine::base64Decode(cipherText);
  // The spans below read the first 64 bytes unchecked, so a shorter envelope must be turned away
  // first.
  if (!envelope || envelope->size() < 2 * kBytes) return {};
  const std::span<const std::uint8_t> all(*envelope);
  const std::span<const std::uint8_t, kBytes> iv(all.data() + kBytes, kBytes);

  const std::vector<std::uint8_t> key = deriveKey(passPhrase, all.first(kBytes));
  if (key.size() != kBytes) return {};
  const auto plain = engine::rijndael256CbcDecrypt(std::span<const std::uint8_t, kBytes>(key.data(), kBytes),
                                                   iv, all.subspan(2 * kBytes));
  if (!plain) return {};
  return engine::utf8Decode(std::string_view(reinterpret_cast<const char*>(plain->data()), plain->size()));
}

}  // namespace EncryptStringSample
