#!/usr/bin/env bash
# Runs every fuzz target for a bounded time (FUZZ_SECONDS each, 20 by default; the targets run
# side by side, so the whole run takes about that long once built).
#
#   tests/fuzz/run.sh [BUILD_DIR]     configures BUILD_DIR (default build-fuzz beside the
#                                     source tree) with clang, GS_FUZZ=ON and the sanitizers,
#                                     builds, runs all
#   tests/fuzz/run.sh --run-only FUZZER SEED_DIR [MAX_LEN]
#                                     runs one built target (what "ctest -L fuzz" calls)
#
# Inputs that crash are written to the build folder's fuzz-artifacts/ and the script fails.
set -euo pipefail

SECONDS_EACH="${FUZZ_SECONDS:-20}"
TARGETS=(fuzz_xml fuzz_picture fuzz_scene)

run_one() {
  local fuzzer="$1" seeds="$2" max_len="${3:-65536}"
  local work
  work="$(dirname "$fuzzer")/fuzz-work/$(basename "$fuzzer")"
  local artifacts
  artifacts="$(dirname "$fuzzer")/fuzz-artifacts/"
  mkdir -p "$work" "$artifacts"
  # The corpus grows in the build folder; the committed seeds are never written to.
  echo "fuzz: $(basename "$fuzzer") for ${SECONDS_EACH}s"
  # A fixed seed keeps the test command repeatable; FUZZ_SEED=0 explores afresh.
  "$fuzzer" "$work" "$seeds" -seed="${FUZZ_SEED:-1}" -max_total_time="$SECONDS_EACH" -max_len="$max_len" \
    -rss_limit_mb=2048 -timeout=10 -artifact_prefix="$artifacts" -print_final_stats=1 2>&1 | tail -n 12
  return "${PIPESTATUS[0]}"
}

if [ "${1:-}" = "--run-only" ]; then
  run_one "$2" "$3" "${4:-}"
  exit $?
fi

SRC="$(cd "$(dirname "$0")/../.." && pwd)"
BUILD="${1:-$SRC/../build-fuzz}"
launcher=()
if command -v ccache >/dev/null; then
  launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
# GS_SANITIZE puts the sanitizers on every library the targets link, not only on the parsers.
cmake -S "$SRC" -B "$BUILD" -G Ninja -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DGS_FUZZ=ON -DGS_SANITIZE=ON -DGS_BUILD_BENCH=OFF "${launcher[@]}" >/dev/null
cmake --build "$BUILD" --target "${TARGETS[@]}" -j "${FUZZ_JOBS:-$(nproc)}"
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1}
ctest --test-dir "$BUILD" -L fuzz --output-on-failure -j "${#TARGETS[@]}"
