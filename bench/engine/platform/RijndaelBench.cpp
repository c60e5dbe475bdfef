// Rijndael-256 (32-byte block and key) throughput, one block at a time and in CBC mode.

#include <benchmark/benchmark.h>

#include <array>
#include <vector>

#include "engine/platform/Crypto.h"
#include "engine/platform/Rijndael.h"

namespace {

// Measures the block cipher on a single block and on whole buffers in CBC mode, and also the
// derivation of a key from a pass phrase. Keys, vectors and salts come from one small generator
// with a different seed for each use, so the inputs repeat from run to run.
std::array<std::uint8_t, 32> bytes32(std::uint8_t seed) {
  std::array<std::uint8_t, 32> b{};
  // The cast wraps modulo 256: seed 1 gives 1, 32, 63 and so on, and at i = 9 the sum 280 becomes
  // 24.
  for (int i = 0; i < 32; ++i) b[i] = static_cast<std::uint8_t>(seed + 31 * i);
  return b;
}

void BM_Rijndael256Block(benchmark::State& state) {
  const auto key = bytes32(1);
  const engine::Rijndael cipher(key, 32);
  std::array<std::uint8_t, 32> block = bytes32(2);
  for (auto _ : state) {
    // Encrypting in place makes each result the next input, so the calls form a chain and none can
    // be skipped.
    cipher.encryptBlock(block.data(), block.data());
    benchmark::DoNotOptimize(block);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * 32);
}
BENCHMARK(BM_Rijndael256Block);

void BM_Rijndael256CbcEncrypt(benchmark::State& state) {
  const auto key = bytes32(3), iv = bytes32(4);
  const std::vector<std::uint8_t> plain(static_cast<std::size_t>(state.range(0)), 0x5a);
  for (auto _ : state) benchmark::DoNotOptimize(engine::rijndael256CbcEncrypt(key, iv, plain));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * state.range(0));
}
BENCHMARK(BM_Rijndael256CbcEncrypt)->Arg(4 << 10)->Arg(1 << 20);

void BM_Rijndael256CbcDecrypt(benchmark::State& state) {
  const auto key = bytes32(5), iv = bytes32(6);
  const std::vector<std::uint8_t> plain(static_cast<std::size_t>(state.range(0)), 0x5a);
  // Encrypted once before the loop, so only decryption is timed.
  const std::vector<std::uint8_t> cipher = engine::rijndael256CbcEncrypt(key, iv, plain);
  for (auto _ : state) benchmark::DoNotOptimize(engine::rijndael256CbcDecrypt(key, iv, cipher));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * state.range(0));
}
BENCHMARK(BM_Rijndael256CbcDecrypt)->Arg(4 << 10)->Arg(1 << 20);

void BM_Pbkdf2HmacSha1_1000(benchmark::State& state) {
  const auto salt = bytes32(7);
  // SHA-1 yields 20 bytes, so a 32-byte key takes two output blocks, each with its own 1000
  // rounds.
  for (auto _ : state) benchmark::DoNotOptimize(engine::pbkdf2HmacSha1("Shardshot#Ads15", salt, 1000, 32));
}
BENCHMARK(BM_Pbkdf2HmacSha1_1000)->Unit(benchmark::kMicrosecond);

}  // namespace
