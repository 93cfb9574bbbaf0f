#!/usr/bin/env bash
# Peak resident memory of the two play scenes a player meets first, Career level 1 and Survival,
# drawn offscreen at 1280 x 720 for 3 s of game time: the figure the memory goal (140 MiB, that
# is 143360 kB) is about. Runs them in turn, ROUNDS times, and prints every run and the medians.
#
#   bash bench/memory/peaks.sh [BUILD_DIR] [ROUNDS]      (defaults: build, 3)
#
# The figure includes the GL driver (on llvmpipe a bare context is about 103 MB) and depends on
# the number of processors it sees: run it the same way for a before and an after.
set -euo pipefail
cd "$(dirname "$0")/../.."
BUILD_DIR=${1:-build}
ROUNDS=${2:-3}
GAME="$BUILD_DIR/graveshift"
GOAL_KB=143360
[ -x "$GAME" ] || { echo "peaks: $GAME not built" >&2; exit 1; }
[ -x /usr/bin/time ] || { echo "peaks: needs /usr/bin/time (Debian package time)" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
printf 'wait 3\nquit\n' >"$work/script.txt"

peak_kb() { # MODE: one run's maximum resident set size, in kB
  rm -rf "$work/data"
  /usr/bin/time -f %M -o "$work/rss" "$GAME" --offscreen --seed 1 --width 1280 --height 720 --mode "$1" \
    --level 1 --data "$work/data" --script "$work/script.txt" >/dev/null 2>&1
  cat "$work/rss"
}
mib() { awk -v k="$1" 'BEGIN {printf "%.1f", k / 1024}'; }
median() { sort -n | awk '{v[NR] = $1} END {print (NR % 2) ? v[(NR + 1) / 2] : int((v[NR / 2] + v[NR / 2 + 1]) / 2)}'; }

declare -A runs
for ((i = 1; i <= ROUNDS; i++)); do
  for mode in career survival; do
    kb=$(peak_kb "$mode")
    runs[$mode]+="$kb "
    printf 'round %d %-8s %7d kB %6s MiB\n' "$i" "$mode" "$kb" "$(mib "$kb")"
  done
done
for mode in career survival; do
  m=$(echo "${runs[$mode]}" | tr ' ' '\n' | grep . | median)
  printf 'median  %-8s %7d kB %6s MiB  goal %d kB: %s\n' "$mode" "$m" "$(mib "$m")" "$GOAL_KB" \
    "$([ "$m" -le "$GOAL_KB" ] && echo met || echo "over by $((m - GOAL_KB)) kB")"
done
