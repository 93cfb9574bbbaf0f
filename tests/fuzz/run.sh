#!/usr/bin/env bash
# Runs every fuzz target for a bounded time (FUZZ_SECONDS each, 20 by default).
#
#   tests/fuzz/run.sh [BUILD_DIR]     configures BUILD_DIR (default build-fuzz beside the
#                                     source tree) with clang and GS_FUZZ=ON, builds, runs all
#   tests/fuzz/run.sh --run-only FUZZER SEED_DIR
#                                     runs one built target (what "ctest -L fuzz" calls)
#
# Inputs that crash are written to the build folder's fuzz-artifacts/ and the script fails.
set -euo pipefail

SECONDS_EACH="${FUZZ_SECONDS:-20}"

run_one() {
  local fuzzer="$1" seeds="$2"
  local work
  work="$(dirname "$fuzzer")/fuzz-work/$(basename "$fuzzer")"
  local artifacts
  artifacts="$(dirname "$fuzzer")/fuzz-artifacts/"
  mkdir -p "$work" "$artifacts"
  # The corpus grows in the build folder; the committed seeds are never written to.
  echo "fuzz: $(basename "$fuzzer") for ${SECONDS_EACH}s"
  # A fixed seed keeps the test command repeatable; FUZZ_SEED=0 explores afresh.
  "$fuzzer" "$work" "$seeds" -seed="${FUZZ_SEED:-1}" -max_total_time="$SECONDS_EACH" -max_len=65536 -rss_limit_mb=2048 \
    -timeout=10 -artifact_prefix="$artifacts" -print_final_stats=1 2>&1 | tail -n 12
  return "${PIPESTATUS[0]}"
}

if [ "${1:-}" = "--run-only" ]; then
  run_one "$2" "$3"
  exit $?
fi

SRC="$(cd "$(dirname "$0")/../.." && pwd)"
BUILD="${1:-$SRC/../build-fuzz}"
cmake -S "$SRC" -B "$BUILD" -G Ninja -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DGS_FUZZ=ON -DGS_BUILD_BENCH=OFF >/dev/null
cmake --build "$BUILD" --target fuzz_xml fuzz_picture -j "${FUZZ_JOBS:-4}"
ctest --test-dir "$BUILD" -L fuzz --output-on-failure
