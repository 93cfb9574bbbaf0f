#!/usr/bin/env bash
# Sets up a fresh Debian 12 machine, builds the game and starts it in a window, with the
# development configuration server on a loopback port serving content/remote/.
# Arguments are passed to the game (for example --fullscreen, or --scene Theme_1).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
BUILD_DIR=${BUILD_DIR:-build} bash scripts/build.sh
BUILD_DIR=${BUILD_DIR:-build}
if [ -z "${SDL_VIDEODRIVER:-}" ]; then
  if [ -n "${WAYLAND_DISPLAY:-}" ]; then export SDL_VIDEODRIVER=wayland; else export SDL_VIDEODRIVER=x11; fi
fi
server="$BUILD_DIR/tools/devserver/graveshift-devserver"
if [ -x "$server" ]; then
  "$server" --port "${GS_DEVSERVER_PORT:-8765}" --root content/remote >/dev/null 2>&1 &
  server_pid=$!
  trap 'kill "$server_pid" 2>/dev/null || true' EXIT
fi
"$BUILD_DIR/graveshift" "$@"
