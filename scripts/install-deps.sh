#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the window need, when missing.
# Idempotent and non-interactive; runs as root or through sudo.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config git
  libsdl2-dev libepoxy-dev libopenal-dev libbullet-dev libglm-dev
  libpugixml-dev libcurl4-openssl-dev libssl-dev libstb-dev nlohmann-json3-dev
  fonts-dejavu-core libgl1-mesa-dri libegl-mesa0 libegl1
  libgtest-dev libgmock-dev libbenchmark-dev libcpp-httplib-dev
  clang libclang-rt-14-dev
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
  command -v sudo >/dev/null || { echo "install-deps: need root or sudo to install: ${missing[*]}" >&2; exit 1; }
  sudo_cmd=(sudo)
fi

echo "install-deps: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
# Another dpkg client may hold the lock for a moment; wait for it rather than fail.
for attempt in 1 2 3 4 5 6; do
  if "${sudo_cmd[@]}" apt-get update -qq && \
     "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"; then
    exit 0
  fi
  echo "install-deps: apt-get failed (attempt $attempt), retrying" >&2
  sleep 10
done
exit 1
