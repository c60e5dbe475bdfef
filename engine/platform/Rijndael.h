#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace engine {

/// The Rijndael block cipher with any of its block and key lengths (16, 24 or 32 bytes each).
/// With a 16-byte block it is AES; the game's configuration documents use a 32-byte block and
/// a 32-byte key, which no maintained library offers. Holds the expanded key schedule only.
class Rijndael {
 public:
  static constexpr std::size_t kMaxBlockBytes = 32;

  /// Expands `key` (16, 24 or 32 bytes) for blocks of `blockBytes` (16, 24 or 32); asserts on other sizes.
  Rijndael(std::span<const std::uint8_t> key, std::size_t blockBytes);

  /// Block length in bytes.
  std::size_t blockSize() const { return static_cast<std::size_t>(nb_) * 4; }
  /// Number of rounds (10 to 14).
  int rounds() const { return nr_; }

  /// Enciphers one block of blockSize() bytes; `in` and `out` may be the same buffer.
  void encryptBlock(const std::uint8_t* in, std::uint8_t* out) const;
  /// Deciphers one block of blockSize() bytes; `in` and `out` may be the same buffer.
  void decryptBlock(const std::uint8_t* in, std::uint8_t* out) const;

 private:
  // Nb * (Nr + 1) words at most: 8 * 15.
  static constexpr std::size_t kMaxScheduleWords = 120;

  int nb_ = 0;  // block length in 32-bit columns
  int nr_ = 0;
  std::array<std::uint32_t, kMaxScheduleWords> enc_{};
  std::array<std::uint32_t, kMaxScheduleWords> dec_{};  // for the equivalent inverse cipher
};

/// Rijndael with a 32-byte block and a 32-byte key, CBC mode, PKCS#7 padding: returns the cipher
/// text (a whole number of blocks, one more than the plain text fills when it is block-aligned).
std::vector<std::uint8_t> rijndael256CbcEncrypt(std::span<const std::uint8_t, 32> key,
                                                std::span<const std::uint8_t, 32> iv,
                                                std::span<const std::uint8_t> plain);

/// Inverse of rijndael256CbcEncrypt; nullopt when the cipher text is not a positive whole number
/// of blocks or the padding is malformed (the usual sign of a wrong key or damaged text).
std::optional<std::vector<std::uint8_t>> rijndael256CbcDecrypt(std::span<const std::uint8_t, 32> key,
                                                               std::span<const std::uint8_t, 32> iv,
                                                               std::span<const std::uint8_t> cipher);

}  // namespace engine
