// Base64 (strict, white space ignored), PBKDF2-HMAC-SHA1, the random source and UTF-8 reading.

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "engine/platform/Base64.h"
#include "engine/platform/Crypto.h"
#include "engine/platform/Utf8.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Table-driven checks feed known inputs to the engine's encoding functions and compare the results
// with fixed expected values; random bytes are used where only a round trip matters. Two small
// helpers convert between the forms: text becomes a byte vector on the way in, and derived keys
// become lower-case hex on the way out. Base64 decoding returns a result that may be absent, so a
// rejected text stays distinct from one that decodes to nothing.
Bytes bytesOf(std::string_view s) { return Bytes(s.begin(), s.end()); }

std::string toHex(const Bytes& b) {
  static const char* digits = "0123456789abcdef";
  std::string s;
  for (auto v : b) {
    // High half first and always two digits, so 0x0c becomes "0c" and keeps its leading zero.
    s.push_back(digits[v >> 4]);
    s.push_back(digits[v & 15]);
  }
  return s;
}

TEST(Base64, EncodesTheStandardVectors) {
  // Lengths from zero to six bytes cover each remainder of a division by three: one byte over
  // gives two padding characters, two over give one, none gives no padding.
  const std::pair<const char*, const char*> cases[] = {
      {"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"}};
  for (auto [plain, encoded] : cases) {
    EXPECT_EQ(engine::base64Encode(bytesOf(plain)), encoded);
    const auto back = engine::base64Decode(encoded);
    ASSERT_TRUE(back) << encoded;
    EXPECT_EQ(*back, bytesOf(plain)) << encoded;
  }
  // These 24 bits split into the six-bit values 62, 63, 62, 63, the two symbols that the vectors
  // above never produce.
  EXPECT_EQ(engine::base64Encode(Bytes{0xfb, 0xff, 0xbf}), "+/+/");
}

TEST(Base64, ReadsTextTheWayTheDocumentsAreWritten) {
  const struct {
    const char* text;
    const char* decoded;  // nullptr: rejected
  } cases[] = {
      {"Zm9v YmFy", "foobar"},
      {" \tZm9v\r\nYmFy\n", "foobar"},  // white space anywhere, line breaks included
      {"Zm8 =", "fo"},
      {"Z g = =", "f"},
      {"   ", ""},
      {"Zm9", nullptr},        // not a multiple of four
      {"Zg", nullptr},         // padding left out
      {"Zg=", nullptr},
      {"Z===", nullptr},       // three padding characters
      {"====", nullptr},
      {"Zg==Zm8=", nullptr},   // padding in the middle
      {"=Zm8", nullptr},
      {"Zm-_", nullptr},       // URL-safe alphabet
      {"Zm9v\vYmFy", nullptr}, // vertical tab is not white space here
      {"Zm9v.mFy", nullptr},
      {"Zm9v\xc3\xa9mFy", nullptr},
  };
  for (const auto& c : cases) {
    const auto out = engine::base64Decode(c.text);
    if (c.decoded) {
      ASSERT_TRUE(out) << c.text;
      EXPECT_EQ(*out, bytesOf(c.decoded)) << c.text;
    } else {
      EXPECT_FALSE(out) << c.text;
    }
  }
  // The explicit length carries the zero byte into the view; a plain C string would end there and
  // leave "Zm9v", which is valid.
  EXPECT_FALSE(engine::base64Decode(std::string_view("Zm9v\0YmFy", 9)));  // an embedded zero byte
}

TEST(Base64, RoundTripsRandomBytes) {
  // The fixed seed makes a failure repeat with the same bytes.
  std::mt19937 gen(3);
  for (std::size_t n = 0; n < 70; ++n) {
    Bytes b(n);
    for (auto& v : b) v = static_cast<std::uint8_t>(gen());
    const auto back = engine::base64Decode(engine::base64Encode(b));
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, b);
  }
}

TEST(Pbkdf2HmacSha1, MatchesRfc6070) {
  const struct {
    // Held as std::string because the last case has zero bytes inside, which a C string would cut
    // off.
    std::string pass, salt;
    int iterations;
    std::size_t length;
    const char* key;
  } cases[] = {
      {"password", "salt", 1, 20, "0c0420aeb2698345cf5eac70bf2d83c965ad8ee6"},
      {"password", "salt", 2, 20, "ea600e44311f192490414fa62d3027f05da0c066"},
      {"password", "salt", 4096, 20, "4b26e5f19ecd8cad1b1bff6b7839d8b12183b633"},
      {"passwordPASSWORDpassword", "saltSALTsaltSALTsaltSALTsaltSALTsalt", 4096, 25,
       "3d2eec4fe41c849b80c8d83662c0e44a8b291a964cf2f07038"},
      {std::string("pass\0word", 9), std::string("sa\0lt", 5), 4096, 16, "56fa6aa75548099dcc37d7f03425e0c3"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(toHex(engine::pbkdf2HmacSha1(c.pass, bytesOf(c.salt), c.iterations, c.length)), c.key);
  }
  // A 32-byte key is two SHA-1 blocks; the first 20 bytes are the 20-byte key.
  const Bytes k32 = engine::pbkdf2HmacSha1("password", bytesOf("salt"), 2, 32);
  // Checked with a hard stop because the next line reads 20 bytes from the start.
  ASSERT_EQ(k32.size(), 32u);
  EXPECT_EQ(toHex(Bytes(k32.begin(), k32.begin() + 20)), "ea600e44311f192490414fa62d3027f05da0c066");
  EXPECT_TRUE(engine::pbkdf2HmacSha1("password", bytesOf("salt"), 0, 32).empty());
}

TEST(SecureRandom, DrawsFreshBytes) {
  Bytes a(32), b(32);
  ASSERT_TRUE(engine::secureRandomBytes(a));
  ASSERT_TRUE(engine::secureRandomBytes(b));
  EXPECT_NE(a, b);
  // Both buffers start as zeros, so this catches a call that reports success without writing to
  // the first one, which the comparison above could miss.
  EXPECT_NE(a, Bytes(32));
}

TEST(Utf8, ReplacesEachBrokenPieceWithOneReplacementCharacter) {
  const std::string r = "\xEF\xBF\xBD";
  // Bytes that could still begin a valid character are replaced together, so E2 82 cut short gives
  // one mark. Bytes that can't continue each other get one mark each, so C0 AF gives two. Split
  // literals such as "\xE2\x82" "A" keep the letter from being read as another hex digit.
  const std::pair<std::string, std::string> cases[] = {
      {"plain <xml/>", "plain <xml/>"},
      {"\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80", "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80"},  // 2, 3 and 4 bytes
      {"a\xFF" "b", "a" + r + "b"},
      {"\xC0\xAF", r + r},              // overlong
      {"\xED\xA0\x80", r + r + r},      // a surrogate
      {"\xE2\x82", r},                  // cut short at the end
      {"\xE2\x82" "A", r + "A"},
      {"\xF4\x90\x80\x80", r + r + r + r},  // above U+10FFFF
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(engine::utf8Decode(in), out);
}

}  // namespace
