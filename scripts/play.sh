#!/usr/bin/env bash
# Sets up a fresh Debian 12 machine, builds the game and starts it in a window.
# Arguments are passed to the game (for example --fullscreen, or --scene Theme_1).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
BUILD_DIR=${BUILD_DIR:-build} bash scripts/build.sh
if [ -z "${SDL_VIDEODRIVER:-}" ]; then
  if [ -n "${WAYLAND_DISPLAY:-}" ]; then export SDL_VIDEODRIVER=wayland; else export SDL_VIDEODRIVER=x11; fi
fi
exec "${BUILD_DIR:-build}/graveshift" "$@"
