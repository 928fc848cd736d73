#!/usr/bin/env bash
# Microseconds per headless frame on the late-game save (or a fresh game with "fresh"):
# the time of N frames less the time of none, median of 3 runs.
#   bench/scripts/frame-time.sh BUILD/pellion [late|fresh] [N]
set -euo pipefail
source "$(dirname "$0")/common.sh"
bin=$1; save=${2:-late}; n=${3:-30000}
play() {  # play DIR FRAMES
    printf 'wait 3\nstep %s\nquit\n' "$2" |
        "$bin" --headless --data-dir "$1" --seed 1 --clock 1750000000
}
run() {
    local d
    d=$(fresh_data_dir "$save")
    elapsed_ns play "$d" "$1"
    rm -rf "$d"
}
results=()
for i in 1 2 3; do
    base=$(run 0)
    full=$(run "$n")
    results+=("$(awk -v a="$full" -v b="$base" -v n="$n" 'BEGIN {printf "%.2f", (a - b) / n / 1000}')")
done
echo "$(median "${results[@]}") us/frame ($save, $n frames; runs: ${results[*]})"
