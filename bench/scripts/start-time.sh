#!/usr/bin/env bash
# Milliseconds from starting the headless program to its answer of a first `state` (and its
# exit), on a fresh data folder or the late-game save; median of 9 runs.
#   bench/scripts/start-time.sh BUILD/pellion [fresh|late]
set -euo pipefail
source "$(dirname "$0")/common.sh"
bin=$1; save=${2:-fresh}
results=()
for i in $(seq 9); do
    d=$(fresh_data_dir "$save")
    t0=$(now_ns)
    printf 'state\nquit\n' | "$bin" --headless --data-dir "$d" --seed 1 --clock 1750000000 >/dev/null
    t1=$(now_ns)
    rm -rf "$d"
    results+=("$(awk -v a="$t0" -v b="$t1" 'BEGIN {printf "%.1f", (b - a) / 1e6}')")
done
echo "$(median "${results[@]}") ms to the first answer ($save; runs: ${results[*]})"
