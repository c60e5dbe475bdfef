// Rijndael checked three ways: the published AES known-answer vectors (16-byte block), an
// independent byte-by-byte implementation written from the algorithm description for every
// block and key length, and fixed 256-bit-block vectors that the byte-by-byte implementation
// produced, so that a later change of either is caught.

#include "engine/platform/Rijndael.h"

#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <array>
#include <random>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

// The engine's Rijndael is run against published vectors, OpenSSL and a slow table-light cipher
// kept here, first on single blocks and then through the CBC functions. The local cipher expands
// its key in the constructor, and both directions then only read that schedule, working on a state
// stored column by column. Test data comes from fixed hex strings, counting bytes or generators
// with fixed seeds, so each run sees the same input. The CBC tests share one key and vector from
// their fixture and can craft a single cipher block with any chosen ending, which lets them reach
// the padding checks directly.
Bytes hex(std::string_view h) {
  Bytes out;
  // Takes two digits at a time; a single digit left over at the end is ignored.
  for (std::size_t i = 0; i + 1 < h.size(); i += 2) out.push_back(static_cast<std::uint8_t>(std::stoi(std::string(h.substr(i, 2)), nullptr, 16)));
  return out;
}

std::string toHex(const Bytes& b) {
  static const char* digits = "0123456789abcdef";
  std::string s;
  for (auto v : b) {
    s.push_back(digits[v >> 4]);
    s.push_back(digits[v & 15]);
  }
  return s;
}

Bytes sequence(std::size_t n) {
  Bytes b(n);
  // Values wrap after 255, so in a 1000-byte sequence byte 256 is 0 again.
  for (std::size_t i = 0; i < n; ++i) b[i] = static_cast<std::uint8_t>(i);
  return b;
}

// [SECTION] Reference: the cipher as the algorithm description states it, state[row][column]

struct Reference {
  // Multiplies in GF(2^8) by shift and add: each set bit of b adds the current a, which doubles
  // every turn. Addition is XOR, so nothing carries. For example mul(0x80, 2) skips the first bit,
  // doubles 0x80 into 0x1b, and adds that for the second bit.
  static std::uint8_t mul(std::uint8_t a, std::uint8_t b) {
    std::uint8_t r = 0;
    for (int i = 0; i < 8; ++i) {
      if (b & 1) r ^= a;
      // The top bit has to be read before the shift drops it; when it was set, XOR with 0x1b
      // reduces the result by the field polynomial x^8 + x^4 + x^3 + x + 1.
      const bool hi = a & 0x80;
      a = static_cast<std::uint8_t>(a << 1);
      if (hi) a ^= 0x1b;
      b >>= 1;
    }
    return r;
  }
  // Inverse in GF(2^8) by search, then the affine transform; tabulated once for speed.
  static std::uint8_t subOf(std::uint8_t x) {
    // Zero has no inverse and keeps 0 here; the loop condition skips the search for it, and the
    // affine step then gives 0x63.
    std::uint8_t inv = 0;
    for (int b = 1; b < 256 && x; ++b)
      if (mul(x, static_cast<std::uint8_t>(b)) == 1) inv = static_cast<std::uint8_t>(b);
    std::uint8_t out = 0;
    for (int i = 0; i < 8; ++i) {
      // Output bit i is the XOR of five bits of the inverse, taken cyclically, and bit i of 0x63.
      // For x = 1 the inverse is 1, the five bits give 0x1f, and 0x1f ^ 0x63 is 0x7c.
      const int bit = ((inv >> i) ^ (inv >> ((i + 4) % 8)) ^ (inv >> ((i + 5) % 8)) ^ (inv >> ((i + 6) % 8)) ^
                       (inv >> ((i + 7) % 8)) ^ (0x63 >> i)) & 1;
      out |= static_cast<std::uint8_t>(bit << i);
    }
    return out;
  }
  static const std::array<std::uint8_t, 256>& table(bool inverse) {
    // Built on the first call and shared by every later one, since each entry costs a search over
    // 255 candidates.
    static const auto tables = [] {
      std::array<std::array<std::uint8_t, 256>, 2> t{};
      for (int x = 0; x < 256; ++x) {
        t[0][x] = subOf(static_cast<std::uint8_t>(x));
        // The substitution is one-to-one, so writing x at the position of its image fills every
        // slot of the inverse table.
        t[1][t[0][x]] = static_cast<std::uint8_t>(x);
      }
      return t;
    }();
    return tables[inverse ? 1 : 0];
  }
  static std::uint8_t sub(std::uint8_t x) { return table(false)[x]; }
  static std::uint8_t invSub(std::uint8_t y) { return table(true)[y]; }
  static int shift(int nb, int row) {
    static const int offsets[3][4] = {{0, 1, 2, 3}, {0, 1, 2, 3}, {0, 1, 3, 4}};  // Nb = 4, 6, 8
    // Block sizes of 4, 6 and 8 columns pick rows 0, 1 and 2. Only the widest block moves its last
    // two rows one column further.
    return offsets[(nb - 4) / 2][row];
  }

  // Columns in the block, 32-bit words in the key, and rounds. The constructor fixes all three,
  // and the schedule and every loop below depend on them.
  int nb, nk, nr;
  std::vector<std::array<std::uint8_t, 4>> w;  // key schedule words

  Reference(const Bytes& key, int blockBytes) : nb(blockBytes / 4), nk(static_cast<int>(key.size()) / 4) {
    // The longer of block and key decides: a 16-byte block with a 32-byte key gives max(4, 8) + 6
    // = 14 rounds.
    nr = std::max(nb, nk) + 6;
    // One round key of nb words for each round plus one for the addition before the first. A
    // 32-byte block with 14 rounds needs 8 * 15 = 120 words.
    w.resize(static_cast<std::size_t>(nb * (nr + 1)));
    for (int i = 0; i < nk; ++i)
      for (int r = 0; r < 4; ++r) w[i][r] = key[4 * i + r];
    std::uint8_t rcon = 1;
    for (int i = nk; i < nb * (nr + 1); ++i) {
      auto t = w[i - 1];
      if (i % nk == 0) {
        // Rotation by one byte and substitution in one step.
        t = {sub(t[1]), sub(t[2]), sub(t[3]), sub(t[0])};
        t[0] ^= rcon;
        // Doubling in the field rather than with a plain shift keeps the constant going past 0x80,
        // where it continues with 0x1b. A short key with a wide block needs that many constants.
        rcon = mul(rcon, 2);
      } else if (nk > 6 && i % nk == 4) {
        // Extra substitution for eight-word keys only, halfway between two rotated words; it first
        // happens at word 12.
        for (auto& b : t) b = sub(b);
      }
      for (int r = 0; r < 4; ++r) w[i][r] = static_cast<std::uint8_t>(w[i - nk][r] ^ t[r]);
    }
  }

  using State = std::vector<std::array<std::uint8_t, 4>>;  // [column][row]

  void addRoundKey(State& s, int round) const {
    // XOR undoes itself, so encryption and decryption share this method and differ only in the
    // order of rounds.
    for (int c = 0; c < nb; ++c)
      for (int r = 0; r < 4; ++r) s[c][r] ^= w[round * nb + c][r];
  }
  void shiftRows(State& s, bool inverse) const {
    // Reads from s and writes to the copy, because shifting in place would overwrite bytes still
    // needed. Row 0 never moves and comes over with the copy.
    State t = s;
    for (int r = 1; r < 4; ++r)
      for (int c = 0; c < nb; ++c) {
        // Adding nb keeps the left side of % from going negative: column 0 with shift 4 and eight
        // columns reads from column 4.
        const int from = inverse ? (c - shift(nb, r) + nb) % nb : (c + shift(nb, r)) % nb;
        t[c][r] = s[from][r];
      }
    s = t;
  }
  static void mixColumns(State& s, bool inverse) {
    const std::uint8_t m[4] = {2, 3, 1, 1};
    const std::uint8_t mi[4] = {14, 11, 13, 9};
    const std::uint8_t* k = inverse ? mi : m;
    for (auto& col : s) {
      // Each output byte needs all four old bytes of the column, so the column is replaced only
      // when the whole result is ready. The index into k rotates the coefficients by one place per
      // row: row 0 uses 2, 3, 1, 1 and row 1 uses 1, 2, 3, 1.
      std::array<std::uint8_t, 4> out{};
      for (int r = 0; r < 4; ++r)
        for (int j = 0; j < 4; ++j) out[r] ^= mul(k[(j - r + 4) % 4], col[j]);
      col = out;
    }
  }

  Bytes encrypt(const Bytes& in) const {
    State s(nb);
    // Input fills the state column by column, so byte 5 lands in column 1, row 1.
    for (int i = 0; i < 4 * nb; ++i) s[i / 4][i % 4] = in[i];
    addRoundKey(s, 0);
    for (int round = 1; round <= nr; ++round) {
      for (auto& col : s)
        for (auto& b : col) b = sub(b);
      shiftRows(s, false);
      // The last round leaves out the column mixing, and decrypt relies on that by going straight
      // from the last round key to the row shift.
      if (round != nr) mixColumns(s, false);
      addRoundKey(s, round);
    }
    Bytes out(4 * nb);
    for (int i = 0; i < 4 * nb; ++i) out[i] = s[i / 4][i % 4];
    return out;
  }

  Bytes decrypt(const Bytes& in) const {
    State s(nb);
    for (int i = 0; i < 4 * nb; ++i) s[i / 4][i % 4] = in[i];
    // Walks encryption backwards, starting with the last round key. The key comes off before the
    // columns are unmixed, because encryption mixed first and added the key after. Round 0 was
    // only a key addition, so it has nothing to unmix.
    addRoundKey(s, nr);
    for (int round = nr - 1; round >= 0; --round) {
      shiftRows(s, true);
      for (auto& col : s)
        for (auto& b : col) b = invSub(b);
      addRoundKey(s, round);
      if (round != 0) mixColumns(s, true);
    }
    Bytes out(4 * nb);
    for (int i = 0; i < 4 * nb; ++i) out[i] = s[i / 4][i % 4];
    return out;
  }
};

Bytes encryptWith(const engine::Rijndael& r, const Bytes& in) {
  // Only raw pointers reach the cipher, so the input must hold at least one full block.
  Bytes out(r.blockSize());
  r.encryptBlock(in.data(), out.data());
  return out;
}

Bytes decryptWith(const engine::Rijndael& r, const Bytes& in) {
  Bytes out(r.blockSize());
  r.decryptBlock(in.data(), out.data());
  return out;
}

// [SECTION] Tests

TEST(Rijndael, AesKnownAnswerVectors) {
  // The example vectors of the AES standard: plain text 00112233...eeff, key 000102...
  const Bytes plain = hex("00112233445566778899aabbccddeeff");
  const struct {
    std::size_t keyBytes;
    const char* cipher;
  } cases[] = {{16, "69c4e0d86a7b0430d8cdb78070b4c55a"},
               {24, "dda97ca4864cdfe06eaf70a0ec0d7191"},
               {32, "8ea2b7ca516745bfeafc49904b496089"}};
  for (const auto& c : cases) {
    const engine::Rijndael r(sequence(c.keyBytes), 16);
    EXPECT_EQ(toHex(encryptWith(r, plain)), c.cipher) << c.keyBytes;
    // Deciphers the published text rather than the output just made, so an error that cancels
    // itself out over a round trip still shows.
    EXPECT_EQ(decryptWith(r, hex(c.cipher)), plain) << c.keyBytes;
  }
}

TEST(Rijndael, SixteenByteBlockMatchesOpenSslAes) {
  std::mt19937 gen(7);
  for (int n = 0; n < 200; ++n) {
    Bytes key(32), plain(16), expected(16);
    for (auto& b : key) b = static_cast<std::uint8_t>(gen());
    for (auto& b : plain) b = static_cast<std::uint8_t>(gen());
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    int len = 0;
    ASSERT_EQ(EVP_EncryptInit_ex(ctx, EVP_aes_256_ecb(), nullptr, key.data(), nullptr), 1);
    // With padding off, one whole block comes out of the update call and no final call is needed.
    EVP_CIPHER_CTX_set_padding(ctx, 0);
    EVP_EncryptUpdate(ctx, expected.data(), &len, plain.data(), 16);
    EVP_CIPHER_CTX_free(ctx);
    EXPECT_EQ(encryptWith(engine::Rijndael(key, 16), plain), expected);
  }
}

TEST(Rijndael, EveryBlockAndKeyLengthMatchesTheReference) {
  std::mt19937 gen(11);
  for (std::size_t block : {16u, 24u, 32u}) {
    for (std::size_t keyBytes : {16u, 24u, 32u}) {
      for (int n = 0; n < 8; ++n) {
        Bytes key(keyBytes), plain(block);
        for (auto& b : key) b = static_cast<std::uint8_t>(gen());
        for (auto& b : plain) b = static_cast<std::uint8_t>(gen());
        const Reference ref(key, static_cast<int>(block));
        const engine::Rijndael fast(key, block);
        const Bytes cipher = ref.encrypt(plain);
        ASSERT_EQ(encryptWith(fast, plain), cipher) << "block " << block << " key " << keyBytes;
        ASSERT_EQ(decryptWith(fast, cipher), plain) << "block " << block << " key " << keyBytes;
        // The reference must also undo its own work.
        ASSERT_EQ(ref.decrypt(cipher), plain);
      }
      // The expected count follows the longer side: block 16 with key 24 gives 24 / 4 + 6 = 12.
      EXPECT_EQ(engine::Rijndael(Bytes(keyBytes), block).rounds(), static_cast<int>(std::max(block, keyBytes) / 4 + 6));
    }
  }
}

TEST(Rijndael, Block256Key256Vectors) {
  const struct {
    const char* key;
    const char* plain;
    const char* cipher;
  } cases[] = {
      {"0000000000000000000000000000000000000000000000000000000000000000",
       "0000000000000000000000000000000000000000000000000000000000000000",
       "c6227e7740b7e53b5cb77865278eab0726f62366d9aabad908936123a1fc8af3"},
      {"000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f",
       "000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f",
       "623d2bd4ca3796dc3d02ecf2f37fb637fd3da58509cebb67ab9265b04db51e7d"},
      {"2b7e151628aed2a6abf7158809cf4f3c762e7160f38b4da56a784d9045190cfe",
       "3243f6a8885a308d313198a2e03707344a4093822299f31d0082efa98ec4e6c8",
       "a49406115dfb30a40418aafa4869b7c6a886ff31602a7dd19c889dc64f7e4e7a"},
  };
  for (const auto& c : cases) {
    const engine::Rijndael r(hex(c.key), 32);
    EXPECT_EQ(toHex(encryptWith(r, hex(c.plain))), c.cipher);
    EXPECT_EQ(toHex(decryptWith(r, hex(c.cipher))), c.plain);
    EXPECT_EQ(toHex(Reference(hex(c.key), 32).encrypt(hex(c.plain))), c.cipher);
  }
}

// [SECTION] CBC with PKCS#7

struct Cbc : ::testing::Test {
  std::array<std::uint8_t, 32> key{}, iv{};
  Cbc() {
    for (int i = 0; i < 32; ++i) {
      key[i] = static_cast<std::uint8_t>(0xA0 + i);
      // Every byte of the vector is different, as in the key, so bytes used at the wrong position
      // change the result.
      iv[i] = static_cast<std::uint8_t>(0x50 ^ i);
    }
  }
  // One CBC block enciphered by hand, so that its deciphered padding is exactly `last`.
  Bytes blockEndingWith(const Bytes& last) const {
    // The filler 0x41 is 65, more than a block, so it can never pass for a padding length.
    Bytes plain(32, 0x41);
    std::copy(last.begin(), last.end(), plain.end() - static_cast<std::ptrdiff_t>(last.size()));
    // CBC decryption XORs the vector in after deciphering, so applying it here first makes the
    // chosen bytes come back unchanged.
    for (int i = 0; i < 32; ++i) plain[i] ^= iv[i];
    return encryptWith(engine::Rijndael(key, 32), plain);
  }
};

TEST_F(Cbc, RoundTripsEveryLengthAroundBlockEdges) {
  // Lengths on, just under and just over the 32-byte edges, plus empty input and a long text of
  // many blocks.
  for (std::size_t n : {0u, 1u, 31u, 32u, 33u, 63u, 64u, 65u, 1000u}) {
    const Bytes plain = sequence(n);
    const Bytes cipher = engine::rijndael256CbcEncrypt(key, iv, plain);
    // Padding always adds at least one byte: 31 bytes give 32, while 32 give 64 and empty input
    // gives 32.
    EXPECT_EQ(cipher.size(), (n / 32 + 1) * 32) << n;  // a whole pad block when aligned
    const auto back = engine::rijndael256CbcDecrypt(key, iv, cipher);
    ASSERT_TRUE(back) << n;
    EXPECT_EQ(*back, plain) << n;
  }
}

TEST_F(Cbc, ChainsBlocksThroughTheVector) {
  // Two equal plain blocks give different cipher blocks, and the first equals the single-block cipher of plain ^ iv.
  const Bytes plain(64, 0x11);
  const Bytes cipher = engine::rijndael256CbcEncrypt(key, iv, plain);
  EXPECT_NE(Bytes(cipher.begin(), cipher.begin() + 32), Bytes(cipher.begin() + 32, cipher.begin() + 64));
  Bytes first(32);
  for (int i = 0; i < 32; ++i) first[i] = static_cast<std::uint8_t>(0x11 ^ iv[i]);
  EXPECT_EQ(Bytes(cipher.begin(), cipher.begin() + 32), encryptWith(engine::Rijndael(key, 32), first));
}

TEST_F(Cbc, RejectsMalformedPaddingAndLengths) {
  const struct {
    Bytes tail;
    bool ok;
  } cases[] = {
      {{0x01}, true},
      {{0x03, 0x03, 0x03}, true},
      {Bytes(32, 0x20), true},       // a whole block of padding
      {{0x00}, false},               // zero is no padding length
      {{0x21}, false},               // longer than a block
      {{0x03, 0x02, 0x03}, false},   // inconsistent pad bytes
      {{0x41, 0x02}, false},
  };
  for (const auto& c : cases) {
    const auto out = engine::rijndael256CbcDecrypt(key, iv, blockEndingWith(c.tail));
    EXPECT_EQ(out.has_value(), c.ok) << toHex(c.tail);
    if (out) {
      // The last pad byte is the number of bytes removed: 0x03 leaves 29, and 0x20 leaves an empty
      // result that still counts as success.
      EXPECT_EQ(out->size(), 32u - c.tail.back());
    }
  }
  // Even an empty plain text enciphers to one block of padding, so empty cipher text is malformed
  // rather than an empty message.
  EXPECT_FALSE(engine::rijndael256CbcDecrypt(key, iv, Bytes{}));
  EXPECT_FALSE(engine::rijndael256CbcDecrypt(key, iv, Bytes(31)));
  EXPECT_FALSE(engine::rijndael256CbcDecrypt(key, iv, Bytes(33)));
}

}  // namespace
