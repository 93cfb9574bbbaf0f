#!/usr/bin/env bash
# Sets up a fresh Debian 12 machine, builds everything and runs every test.
#   GS_SANITIZE=1  builds and tests with AddressSanitizer + UndefinedBehaviorSanitizer instead
#   CI=true        treats warnings as errors
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh

# The folders include each other one way only (docs/architecture.md); this needs no build.
python3 scripts/check_includes.py

# Content is read only through ContentFile, the one way that also reaches a phone's package.
python3 scripts/check-content-door.py

# Every C++ file keeps the layout of .clang-format (docs/style.md).
bash scripts/check-format.sh

opts=()
if [ "${GS_SANITIZE:-0}" = "1" ]; then
  # The sanitizers' instrumentation makes GCC warn where plain builds do not; warnings are
  # held to errors in the plain build.
  export BUILD_DIR=${BUILD_DIR:-build-asan}
  opts+=(-DGS_SANITIZE=ON -DGS_BUILD_BENCH=OFF)
  export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0:abort_on_error=0}
  export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
else
  export BUILD_DIR=${BUILD_DIR:-build}
  if [ "${CI:-}" = "true" ]; then opts+=(-DGS_WERROR=ON); fi
fi
bash scripts/build.sh "${opts[@]}"

# Nothing in the tests needs a display or a sound card.
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
ctest --test-dir "$BUILD_DIR" --output-on-failure -j "${JOBS:-$(nproc)}" --timeout 600

# The parsers of outside input (XML documents, pictures, scene files) are fuzzed for a bounded
# time, side by side.
if [ "${GS_SANITIZE:-0}" != "1" ] && [ "${GS_SKIP_FUZZ:-0}" != "1" ]; then
  FUZZ_SECONDS=${FUZZ_SECONDS:-20} bash tests/fuzz/run.sh "$PWD/build-fuzz"
fi
