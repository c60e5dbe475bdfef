#include "engine/platform/Rijndael.h"

#include <algorithm>
#include <cassert>
#include <utility>

// Table-driven Rijndael: each full round is four table look-ups per column. Columns are packed
// big-endian (row 0 in the top byte), so Te0[x] holds the MixColumns column (2, 1, 1, 3) * S[x]
// and Te1..Te3 are its byte rotations. Decryption uses the equivalent inverse cipher, whose
// middle round keys have InvMixColumns applied, so that it has the same shape as encryption.

namespace engine {
namespace {

// [SECTION] Tables, computed at compile time from GF(2^8) arithmetic

constexpr std::uint8_t xtime(std::uint8_t x) {
  return static_cast<std::uint8_t>((x << 1) ^ ((x & 0x80) ? 0x1b : 0x00));
}

constexpr std::uint8_t gmul(std::uint8_t a, std::uint8_t b) {
  std::uint8_t r = 0;
  while (b) {
    if (b & 1) r ^= a;
    a = xtime(a);
    b >>= 1;
  }
  return r;
}

constexpr std::uint8_t rotl8(std::uint8_t x, int n) {
  return static_cast<std::uint8_t>((x << n) | (x >> (8 - n)));
}

constexpr std::uint32_t ror32(std::uint32_t x, int n) { return (x >> n) | (x << (32 - n)); }

constexpr std::uint32_t pack(std::uint8_t b0, std::uint8_t b1, std::uint8_t b2, std::uint8_t b3) {
  return (std::uint32_t{b0} << 24) | (std::uint32_t{b1} << 16) | (std::uint32_t{b2} << 8) | b3;
}

struct Tables {
  std::array<std::uint8_t, 256> sbox{};
  std::array<std::uint8_t, 256> inv{};
  std::array<std::array<std::uint32_t, 256>, 4> te{};
  std::array<std::array<std::uint32_t, 256>, 4> td{};
  std::array<std::uint8_t, 32> rcon{};
};

constexpr Tables makeTables() {
  Tables t;
  // Walk the multiplicative group with generator 3: p runs over 3^k and q over 3^-k, so q is
  // the inverse of p; the S-box entry is the affine transform of the inverse.
  std::uint8_t p = 1, q = 1;
  do {
    p = static_cast<std::uint8_t>(p ^ xtime(p));
    q ^= static_cast<std::uint8_t>(q << 1);
    q ^= static_cast<std::uint8_t>(q << 2);
    q ^= static_cast<std::uint8_t>(q << 4);
    if (q & 0x80) q ^= 0x09;
    const std::uint8_t s = static_cast<std::uint8_t>(q ^ rotl8(q, 1) ^ rotl8(q, 2) ^ rotl8(q, 3) ^ rotl8(q, 4) ^ 0x63);
    t.sbox[p] = s;
  } while (p != 1);
  t.sbox[0] = 0x63;
  for (int x = 0; x < 256; ++x) t.inv[t.sbox[x]] = static_cast<std::uint8_t>(x);

  for (int x = 0; x < 256; ++x) {
    const std::uint8_t s = t.sbox[x];
    const std::uint8_t i = t.inv[x];
    const std::uint32_t e = pack(gmul(s, 2), s, s, gmul(s, 3));
    const std::uint32_t d = pack(gmul(i, 14), gmul(i, 9), gmul(i, 13), gmul(i, 11));
    for (int k = 0; k < 4; ++k) {
      t.te[k][x] = k == 0 ? e : ror32(e, 8 * k);
      t.td[k][x] = k == 0 ? d : ror32(d, 8 * k);
    }
  }
  std::uint8_t rc = 1;
  for (auto& r : t.rcon) {
    r = rc;
    rc = xtime(rc);
  }
  return t;
}

constexpr Tables kTables = makeTables();

static_assert(kTables.sbox[0x00] == 0x63 && kTables.sbox[0x53] == 0xed && kTables.sbox[0xff] == 0x16);

// ShiftRows offsets of rows 1..3 by block length in columns (rows 0 never move).
constexpr int shiftOf(int nb, int row) {
  if (nb == 8) return row == 1 ? 1 : row == 2 ? 3 : 4;
  return row;  // 4 and 6 columns: 1, 2, 3
}

std::uint32_t load32(const std::uint8_t* p) { return pack(p[0], p[1], p[2], p[3]); }

void store32(std::uint32_t v, std::uint8_t* p) {
  p[0] = static_cast<std::uint8_t>(v >> 24);
  p[1] = static_cast<std::uint8_t>(v >> 16);
  p[2] = static_cast<std::uint8_t>(v >> 8);
  p[3] = static_cast<std::uint8_t>(v);
}

std::uint32_t subWord(std::uint32_t w) {
  const auto& s = kTables.sbox;
  return pack(s[w >> 24], s[(w >> 16) & 0xff], s[(w >> 8) & 0xff], s[w & 0xff]);
}

// [SECTION] Rounds, one instantiation per block length; the columns of a round are a fold
// over an index sequence, so they unroll at any optimisation level.

template <int NB, int Row>
constexpr int fwd(int j) { return (j + shiftOf(NB, Row)) % NB; }
template <int NB, int Row>
constexpr int inv(int j) { return (j + NB - shiftOf(NB, Row)) % NB; }

template <int NB, std::size_t... J>
inline void encryptRound(const std::uint32_t* s, std::uint32_t* t, const std::uint32_t* rk, std::index_sequence<J...>) {
  const auto& te = kTables.te;
  ((t[J] = te[0][s[J] >> 24] ^ te[1][(s[fwd<NB, 1>(J)] >> 16) & 0xff] ^ te[2][(s[fwd<NB, 2>(J)] >> 8) & 0xff] ^
           te[3][s[fwd<NB, 3>(J)] & 0xff] ^ rk[J]),
   ...);
}

template <int NB, std::size_t... J>
inline void decryptRound(const std::uint32_t* s, std::uint32_t* t, const std::uint32_t* rk, std::index_sequence<J...>) {
  const auto& td = kTables.td;
  ((t[J] = td[0][s[J] >> 24] ^ td[1][(s[inv<NB, 1>(J)] >> 16) & 0xff] ^ td[2][(s[inv<NB, 2>(J)] >> 8) & 0xff] ^
           td[3][s[inv<NB, 3>(J)] & 0xff] ^ rk[J]),
   ...);
}

template <int NB, std::size_t... J>
inline void lastRound(const std::uint32_t* s, const std::array<std::uint8_t, 256>& box, const std::uint32_t* rk,
                      std::uint8_t* out, bool inverse, std::index_sequence<J...>) {
  if (!inverse) {
    (store32(pack(box[s[J] >> 24], box[(s[fwd<NB, 1>(J)] >> 16) & 0xff], box[(s[fwd<NB, 2>(J)] >> 8) & 0xff],
                  box[s[fwd<NB, 3>(J)] & 0xff]) ^ rk[J],
             out + 4 * J),
     ...);
  } else {
    (store32(pack(box[s[J] >> 24], box[(s[inv<NB, 1>(J)] >> 16) & 0xff], box[(s[inv<NB, 2>(J)] >> 8) & 0xff],
                  box[s[inv<NB, 3>(J)] & 0xff]) ^ rk[J],
             out + 4 * J),
     ...);
  }
}

template <int NB>
void encryptRounds(const std::uint32_t* rk, int nr, const std::uint8_t* in, std::uint8_t* out) {
  constexpr auto columns = std::make_index_sequence<NB>{};
  std::uint32_t a[NB], b[NB];
  std::uint32_t* s = a;
  std::uint32_t* t = b;
  for (int j = 0; j < NB; ++j) s[j] = load32(in + 4 * j) ^ rk[j];
  for (int r = 1; r < nr; ++r) {
    rk += NB;
    encryptRound<NB>(s, t, rk, columns);
    std::swap(s, t);
  }
  lastRound<NB>(s, kTables.sbox, rk + NB, out, false, columns);
}

template <int NB>
void decryptRounds(const std::uint32_t* rk, int nr, const std::uint8_t* in, std::uint8_t* out) {
  // Inverse ShiftRows moves row r right by its offset: column j takes row r of column j - c.
  constexpr auto columns = std::make_index_sequence<NB>{};
  std::uint32_t a[NB], b[NB];
  std::uint32_t* s = a;
  std::uint32_t* t = b;
  for (int j = 0; j < NB; ++j) s[j] = load32(in + 4 * j) ^ rk[j];
  for (int r = 1; r < nr; ++r) {
    rk += NB;
    decryptRound<NB>(s, t, rk, columns);
    std::swap(s, t);
  }
  lastRound<NB>(s, kTables.inv, rk + NB, out, true, columns);
}

}  // namespace

// [SECTION] Key schedule

Rijndael::Rijndael(std::span<const std::uint8_t> key, std::size_t blockBytes) {
  const bool keyOk = key.size() == 16 || key.size() == 24 || key.size() == 32;
  const bool blockOk = blockBytes == 16 || blockBytes == 24 || blockBytes == 32;
  assert(keyOk && blockOk && "Rijndael takes keys and blocks of 16, 24 or 32 bytes");
  if (!keyOk || !blockOk) return;  // nb_ == 0: every block call is then a no-op

  const int nk = static_cast<int>(key.size() / 4);
  nb_ = static_cast<int>(blockBytes / 4);
  nr_ = std::max(nk, nb_) + 6;
  const int total = nb_ * (nr_ + 1);

  for (int i = 0; i < nk; ++i) enc_[i] = load32(key.data() + 4 * i);
  for (int i = nk; i < total; ++i) {
    std::uint32_t t = enc_[i - 1];
    if (i % nk == 0) {
      t = subWord((t << 8) | (t >> 24)) ^ (std::uint32_t{kTables.rcon[i / nk - 1]} << 24);
    } else if (nk > 6 && i % nk == 4) {
      t = subWord(t);
    }
    enc_[i] = enc_[i - nk] ^ t;
  }

  // Equivalent inverse cipher: round keys in reverse order, InvMixColumns on the middle ones.
  // Td[k][S[x]] is InvMixColumns of x in byte position k, since Td already folds in InvSubBytes.
  for (int r = 0; r <= nr_; ++r) {
    for (int j = 0; j < nb_; ++j) {
      const std::uint32_t w = enc_[(nr_ - r) * nb_ + j];
      if (r == 0 || r == nr_) {
        dec_[r * nb_ + j] = w;
      } else {
        const auto& s = kTables.sbox;
        const auto& td = kTables.td;
        dec_[r * nb_ + j] = td[0][s[w >> 24]] ^ td[1][s[(w >> 16) & 0xff]] ^
                            td[2][s[(w >> 8) & 0xff]] ^ td[3][s[w & 0xff]];
      }
    }
  }
}

void Rijndael::encryptBlock(const std::uint8_t* in, std::uint8_t* out) const {
  switch (nb_) {
    case 4: encryptRounds<4>(enc_.data(), nr_, in, out); break;
    case 6: encryptRounds<6>(enc_.data(), nr_, in, out); break;
    case 8: encryptRounds<8>(enc_.data(), nr_, in, out); break;
    default: break;
  }
}

void Rijndael::decryptBlock(const std::uint8_t* in, std::uint8_t* out) const {
  switch (nb_) {
    case 4: decryptRounds<4>(dec_.data(), nr_, in, out); break;
    case 6: decryptRounds<6>(dec_.data(), nr_, in, out); break;
    case 8: decryptRounds<8>(dec_.data(), nr_, in, out); break;
    default: break;
  }
}

// [SECTION] CBC with PKCS#7

std::vector<std::uint8_t> rijndael256CbcEncrypt(std::span<const std::uint8_t, 32> key,
                                                std::span<const std::uint8_t, 32> iv,
                                                std::span<const std::uint8_t> plain) {
  constexpr std::size_t kBlock = 32;
  const Rijndael cipher(key, kBlock);
  const std::size_t pad = kBlock - plain.size() % kBlock;  // 1..32: a full block when aligned
  std::vector<std::uint8_t> out(plain.begin(), plain.end());
  out.insert(out.end(), pad, static_cast<std::uint8_t>(pad));

  const std::uint8_t* prev = iv.data();
  for (std::size_t off = 0; off < out.size(); off += kBlock) {
    std::uint8_t* block = out.data() + off;
    for (std::size_t i = 0; i < kBlock; ++i) block[i] ^= prev[i];
    cipher.encryptBlock(block, block);
    prev = block;
  }
  return out;
}

std::optional<std::vector<std::uint8_t>> rijndael256CbcDecrypt(std::span<const std::uint8_t, 32> key,
                                                               std::span<const std::uint8_t, 32> iv,
                                                               std::span<const std::uint8_t> cipherText) {
  constexpr std::size_t kBlock = 32;
  if (cipherText.empty() || cipherText.size() % kBlock != 0) return std::nullopt;
  const Rijndael cipher(key, kBlock);
  std::vector<std::uint8_t> out(cipherText.size());

  const std::uint8_t* prev = iv.data();
  for (std::size_t off = 0; off < cipherText.size(); off += kBlock) {
    const std::uint8_t* in = cipherText.data() + off;
    std::uint8_t* block = out.data() + off;
    cipher.decryptBlock(in, block);
    for (std::size_t i = 0; i < kBlock; ++i) block[i] ^= prev[i];
    prev = in;
  }

  const std::size_t pad = out.back();
  if (pad == 0 || pad > kBlock) return std::nullopt;
  for (std::size_t i = out.size() - pad; i < out.size(); ++i) {
    if (out[i] != pad) return std::nullopt;
  }
  out.resize(out.size() - pad);
  return out;
}

}  // namespace engine
