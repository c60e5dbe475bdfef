#!/usr/bin/env bash
# Builds the advertising-configuration fuzz target with clang (libFuzzer, AddressSanitizer,
# UndefinedBehaviorSanitizer) and runs it for a bounded time. Exit status 0: no crash found.
#
#   scripts/fuzz.sh [SECONDS]        default 60; FUZZ_BUILD_DIR picks the build folder
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=${FUZZ_BUILD_DIR:-$root/build-fuzz}
seconds=${1:-60}
jobs=${FUZZ_BUILD_JOBS:-6}

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DSHARDSHOT_FUZZ=ON -DSHARDSHOT_TESTS=ON -DSHARDSHOT_BENCH=OFF \
  "-DCMAKE_C_FLAGS=-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer" \
  "-DCMAKE_CXX_FLAGS=-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer" >/dev/null
cmake --build "$build" -j "$jobs" --target fuzz_ad_config adconfig

# Seeds: the shipped documents, plain (mode 2) and enciphered as fetched (mode 0).
corpus="$build/fuzz-corpus/ad_config"
mkdir -p "$corpus"
for plain in "$root"/assets/ads/*.plain.xml; do
  name=$(basename "$plain" .plain.xml)
  { printf '\002'; cat "$plain"; } > "$corpus/plain-$name"
  { printf '\000'; "$build/tools/adconfig/adconfig" encrypt "$plain"; } > "$corpus/envelope-$name"
done

# detect_leaks=0: the engine's systems live in a function-local static for the whole run.
ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0} \
  "$build/tests/fuzz/fuzz_ad_config" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
  -max_len=65536 "$corpus"
