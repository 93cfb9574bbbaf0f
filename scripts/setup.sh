#!/usr/bin/env bash
# Installs everything the game, its tools and its tests need on a Debian 12 machine.
# Safe to run again: apt skips what is already there.
set -euo pipefail

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi

PACKAGES=(
  build-essential cmake ninja-build pkg-config git python3 clang clang-format libclang-rt-14-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libsdl2-dev libepoxy-dev libglm-dev libstb-dev
  libegl-dev libgles-dev libgl1-mesa-dri mesa-utils xvfb xauth xdotool
  libopenal-dev
  libbullet-dev librecast-dev
  libsqlite3-dev
  libcurl4-openssl-dev libpugixml-dev nlohmann-json3-dev libcpp-httplib-dev libssl-dev zlib1g-dev
  libfreetype-dev libharfbuzz-dev libfribidi-dev libicu-dev
  fonts-noto-core fonts-noto-ui-core fonts-noto-cjk fonts-dejavu-core libharfbuzz-bin
)

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if [ ${#missing[@]} -gt 0 ]; then
  echo "setup: installing ${missing[*]}"
  $SUDO apt-get update -q
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
else
  echo "setup: all packages present"
fi

# The sources of the sound library and of libcurl, which the game's build compiles itself (the
# first with fewer voices up front, the second with http and https only).
bash "$(dirname "$0")/fetch-sources.sh"
