#!/usr/bin/env bash
# Seconds to simulate 24 hours of the late-game save headless (`wait 86400`), with the
# program's options after the binary (e.g. --dt 1 for a build without the coarse long-wait step).
#   bench/scripts/day-of-play.sh BUILD/pellion [OPTION...]
set -euo pipefail
source "$(dirname "$0")/common.sh"
bin=$1; shift
d=$(fresh_data_dir late)
play() {
    printf 'wait 3\nwait 86400\nquit\n' |
        "$bin" --headless --data-dir "$d" --seed 1 --clock 1750000000 "$@"
}
ns=$(elapsed_ns play "$@")
rm -rf "$d"
awk -v t="$ns" -v o="$*" 'BEGIN {printf "%.1f s for 24 h of play (%s)\n", t / 1e9, o}'
