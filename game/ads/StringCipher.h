#pragma once
// The envelope of the advertising configuration documents: Base64 of 32 bytes of salt,
// 32 bytes of initialisation vector and the cipher text. The key comes from the pass phrase
// by PBKDF2-HMAC-SHA1; the cipher is Rijndael with a 256-bit block and key, CBC, PKCS#7.

#include <string>
#include <string_view>

namespace EncryptStringSample {

class StringCipher {
 public:
  /// Key and block length in bits.
  static constexpr int Keysize = 256;
  /// PBKDF2 rounds for the key.
  static constexpr int DerivationIterations = 1000;

  /// A new envelope of the UTF-8 text, with fresh random salt and vector; empty only if the
  /// random source fails.
  static std::string Encrypt(std::string_view plainText, std::string_view passPhrase);
  /// The plain text (invalid UTF-8 replaced by U+FFFD), or the empty text when the envelope is
  /// not Base64, too short, or rejected by the padding check (wrong pass phrase, damaged text).
  static std::string Decrypt(std::string_view cipherText, std::string_view passPhrase);
};

}  // namespace EncryptStringSample
