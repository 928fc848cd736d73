#!/usr/bin/env bash
# Milliseconds per windowed frame (engine step and drawing, waited for) on the late-game save at
# 540 x 960, llvmpipe held to one thread: the offscreen driver renders N frames and then one,
# and the difference is divided by N - 1; median of 3.
#   bench/scripts/window-frame.sh BUILD/pellion [N]
set -euo pipefail
source "$(dirname "$0")/common.sh"
bin=$1; n=${2:-300}
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy LP_NUM_THREADS=1
run() {
    local d
    d=$(fresh_data_dir late)
    elapsed_ns "$bin" --data-dir "$d" --size 540x960 --screenshot "$d/out.png" --frames "$1"
    rm -rf "$d"
}
results=()
for i in 1 2 3; do
    one=$(run 1)
    many=$(run "$n")
    results+=("$(awk -v a="$many" -v b="$one" -v n="$n" 'BEGIN {printf "%.2f", (a - b) / (n - 1) / 1e6}')")
done
echo "$(median "${results[@]}") ms/frame (late, 540x960, LP_NUM_THREADS=1, $n frames; runs: ${results[*]})"
