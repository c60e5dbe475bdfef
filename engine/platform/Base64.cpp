#include "engine/platform/Base64.h"

#include <openssl/evp.h>

#include <limits>

namespace engine {
namespace {

bool isBase64Space(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

bool isBase64Letter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' ||
         c == '/';
}

}  // namespace

std::string base64Encode(std::span<const std::uint8_t> bytes) {
  std::string out;
  if (bytes.empty()) return out;
  // EVP_EncodeBlock writes 4 characters per started group of 3 bytes, plus a terminating zero.
  // It takes an int length, so long inputs go through in chunks of whole groups.
  constexpr std::size_t kChunk = 3u * (1u << 20);
  out.reserve((bytes.size() + 2) / 3 * 4 + 1);
  std::vector<unsigned char> buffer(kChunk / 3 * 4 + 1);
  for (std::size_t offset = 0; offset < bytes.size(); offset += kChunk) {
    const std::size_t n = std::min(kChunk, bytes.size() - offset);
    const int written = EVP_EncodeBlock(buffer.data(), bytes.data() + offset, static_cast<int>(n));
    out.append(reinterpret_cast<const char*>(buffer.data()), static_cast<std::size_t>(written));
  }
  return out;
}

std::optional<std::vector<std::uint8_t>> base64Decode(std::string_view text) {
  // OpenSSL's decoders are lenient in different ways, so the text is validated here and only
  // the clean, whitespace-free form is handed to EVP_DecodeBlock.
  std::string clean;
  clean.reserve(text.size());
  std::size_t padding = 0;
  for (char c : text) {
    if (isBase64Space(c)) continue;
    if (c == '=') {
      ++padding;
    } else if (!isBase64Letter(c) || padding > 0) {
      return std::nullopt;  // not in the alphabet, or a letter after "=" (padding in the middle)
    }
    clean.push_back(c);
  }
  if (clean.size() % 4 != 0 || padding > 2) return std::nullopt;
  if (clean.empty()) return std::vector<std::uint8_t>{};
  if (clean.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) return std::nullopt;

  std::vector<std::uint8_t> out(clean.size() / 4 * 3);
  const int n = EVP_DecodeBlock(out.data(), reinterpret_cast<const unsigned char*>(clean.data()),
                                static_cast<int>(clean.size()));
  if (n < 0 || static_cast<std::size_t>(n) != out.size()) return std::nullopt;
  // EVP_DecodeBlock counts the zero bytes that padding stands for; drop one per "=".
  out.resize(out.size() - padding);
  return out;
}

}  // namespace engine
