// The document envelope: Base64 of salt, vector and Rijndael-256 cipher text.

#include "game/ads/StringCipher.h"

#include <gtest/gtest.h>

#include <array>

#include "engine/platform/Base64.h"
#include "engine/platform/Crypto.h"
#include "engine/platform/Rijndael.h"

namespace {

using EncryptStringSample::StringCipher;
using Bytes = std::vector<std::uint8_t>;

// The tests make envelopes in two ways. Encrypt picks a new salt and vector each time, so its
// results are checked by length, by difference and by reading them back. envelopeWith builds the
// same layout from the engine's own functions with fixed seeds, so Decrypt is also tested against
// something Encrypt did not make. Decrypt answers every failure with the empty text, which is also
// what an enciphered empty text gives.
constexpr const char* kPass = "Test#Phrase0015";

// An envelope with a chosen salt and vector, laid out as the documents are (salt, vector,
// cipher text), so that results are the same at every run.
std::string envelopeWith(std::string_view plain, std::string_view pass, std::uint8_t saltSeed, std::uint8_t ivSeed) {
  std::array<std::uint8_t, 32> salt{}, iv{};
  for (int i = 0; i < 32; ++i) {
    // The bytes wrap at 256. Salt seed 1 gives 1, 8, 15 and so on, while vector seed 4 ends with 4
    // + 13 * 31 = 407, stored as 151.
    salt[i] = static_cast<std::uint8_t>(saltSeed + 7 * i);
    iv[i] = static_cast<std::uint8_t>(ivSeed + 13 * i);
  }
  // Decrypt has to derive the same key from the pass phrase and the salt, so the iteration count
  // is taken from the class and the length is 32 bytes.
  const Bytes key = engine::pbkdf2HmacSha1(pass, salt, StringCipher::DerivationIterations, 32);
  const Bytes cipher = engine::rijndael256CbcEncrypt(
      std::span<const std::uint8_t, 32>(key.data(), 32), iv,
      std::span(reinterpret_cast<const std::uint8_t*>(plain.data()), plain.size()));
  Bytes all(salt.begin(), salt.end());
  all.insert(all.end(), iv.begin(), iv.end());
  all.insert(all.end(), cipher.begin(), cipher.end());
  return engine::base64Encode(all);
}

TEST(StringCipher, Constants) {
  // The envelope stores neither number, so the writer and the reader of a document must agree on
  // them.
  EXPECT_EQ(StringCipher::Keysize, 256);
  EXPECT_EQ(StringCipher::DerivationIterations, 1000);
}

TEST(StringCipher, EncryptThenDecryptGivesTheTextBack) {
  const std::string texts[] = {
      "<r><ADDIDs AO_N=\"x\"/></r>",
      "",
      std::string(31, 'a'),
      std::string(32, 'b'),  // block-aligned: a whole padding block follows
      "caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x8E\xAF",
      std::string(100000, 'z'),
  };
  for (const auto& text : texts) {
    const std::string envelope = StringCipher::Encrypt(text, kPass);
    const auto raw = engine::base64Decode(envelope);
    ASSERT_TRUE(raw);
    // Salt and vector take 64 bytes and padding is always added: 31 bytes of text give 96 in all,
    // 32 give 128, and 100000, also a multiple of 32, gives 100096.
    EXPECT_EQ(raw->size(), 64 + (text.size() / 32 + 1) * 32) << text.size();
    EXPECT_EQ(StringCipher::Decrypt(envelope, kPass), text) << text.size();
  }
}

TEST(StringCipher, EveryEnvelopeHasFreshSaltAndVector) {
  const std::string a = StringCipher::Encrypt("same text", kPass);
  const std::string b = StringCipher::Encrypt("same text", kPass);
  EXPECT_NE(a, b);
  // A new salt alone would make the two strings differ, so salt and vector are compared
  // separately.
  const auto ra = engine::base64Decode(a), rb = engine::base64Decode(b);
  EXPECT_NE(Bytes(ra->begin(), ra->begin() + 32), Bytes(rb->begin(), rb->begin() + 32));
  EXPECT_NE(Bytes(ra->begin() + 32, ra->begin() + 64), Bytes(rb->begin() + 32, rb->begin() + 64));
}

TEST(StringCipher, ReadsTheDocumentLayout) {
  // Salt first, then vector: the envelope built by hand deciphers, also wrapped in lines.
  std::string envelope = envelopeWith("<root/>", kPass, 1, 2);
  EXPECT_EQ(StringCipher::Decrypt(envelope, kPass), "<root/>");
  // Each step of 78 covers 76 characters and the two of the line break. This envelope has 96
  // bytes, or 128 characters, so it gets one break.
  for (std::size_t at = 76; at < envelope.size(); at += 78) envelope.insert(at, "\r\n");
  EXPECT_EQ(StringCipher::Decrypt("  " + envelope + "\n", kPass), "<root/>");
}

TEST(StringCipher, AnythingUndecipherableGivesTheEmptyText) {
  const std::string good = envelopeWith("<ADDIDs AdmbBan_ID=\"abc\"/>", kPass, 9, 4);
  // The untouched envelope must open, or the cases below would pass without their damage being the
  // cause.
  ASSERT_FALSE(StringCipher::Decrypt(good, kPass).empty());

  // The XOR always changes the byte, and encoding again keeps the Base64 valid, so the failure
  // comes from the contents.
  auto damaged = [&](std::size_t byteIndex) {
    Bytes raw = *engine::base64Decode(good);
    raw[byteIndex] ^= 0x5a;
    return engine::base64Encode(raw);
  };
  // The 26 bytes of text make an envelope of 96 bytes, or 128 characters. The damaged byte is
  // therefore 128 * 3 / 4 - 5 = 91, inside the last cipher block, which covers bytes 64 to 95.
  const std::pair<std::string, std::string> cases[] = {
      {"wrong pass phrase", good},
      {"damaged last cipher block", damaged(good.size() * 3 / 4 - 5)},
      {"damaged salt", damaged(3)},
      {"63 bytes", engine::base64Encode(Bytes(63, 1))},
      {"64 bytes, no cipher text", engine::base64Encode(Bytes(64, 1))},
      {"cipher text not whole blocks", engine::base64Encode(Bytes(64 + 33, 1))},
      {"URL-safe Base64", [&] {
         // The envelope must contain a "+" or a "/" for this case to differ from the good one. The
         // fixed seeds keep that the same at every run.
         std::string s = good;
         for (char& c : s) c = c == '+' ? '-' : c == '/' ? '_' : c;
         return s;
       }()},
      {"cut short", good.substr(0, good.size() - 1)},
      {"not Base64", "<ADDIDs/>"},
      {"empty", ""},
  };
  for (const auto& [what, text] : cases) {
    // The first case leaves the envelope whole and changes the last character of the pass phrase.
    // It is picked by its label, so the two strings must stay equal.
    const std::string pass = what == "wrong pass phrase" ? "Test#Phrase0016" : kPass;
    EXPECT_EQ(StringCipher::Decrypt(text, pass), "") << what;
  }
}

TEST(StringCipher, InvalidUtf8InThePlainTextIsReplaced) {
  // The byte FF never occurs in valid UTF-8. It becomes the three-byte replacement character and
  // the text around it survives, so one bad byte does not lose the document.
  const std::string envelope = envelopeWith("<r a=\"\xFF\"/>", kPass, 5, 6);
  EXPECT_EQ(StringCipher::Decrypt(envelope, kPass), "<r a=\"\xEF\xBF\xBD\"/>");
}

}  // namespace
