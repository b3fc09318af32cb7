#!/usr/bin/env bash
# Installs every Debian package the game, its tests and benchmarks need.
set -euo pipefail
SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
PKGS=(
  build-essential cmake pkg-config git
  libsdl2-dev libsdl2-image-dev libsdl2-mixer-dev libsdl2-ttf-dev
  libbox2d-dev libsqlite3-dev nlohmann-json3-dev libpugixml-dev
  libspdlog-dev libfmt-dev uuid-dev rapidjson-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  fonts-dejavu-core xvfb xauth
)
# The fuzz build (-DSANDBOX_FUZZ=ON) needs clang with its libFuzzer: FUZZ=1 adds it.
[ "${FUZZ:-0}" = 1 ] && PKGS+=(clang)
missing=()
for p in "${PKGS[@]}"; do
  dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -q
  $SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
fi
