#!/usr/bin/env bash
# Runs the same scripts, seeds and saves through two builds of the program and compares every
# answer byte for byte (the greedy player's level-up times too): an optimisation must not
# change what the game does.
#   bench/scripts/compare-state.sh OLD/pellion NEW/pellion [OPTION...]
# The options go to the new program only (for a build from before long waits stepped coarsely,
# `--sim-dt 0.001` keeps the new one at the frame step, so that even the frame counts match).
# Each pellion's pellion_pace is taken from the same folder when it is there.
set -euo pipefail
source "$(dirname "$0")/common.sh"
old=$1; new=$2; shift 2
newArgs=("$@")
here=$(dirname "$0")
out=$(mktemp -d "${TMPDIR:-/tmp}/pellion-compare-XXXXXX")
status=0
run() {  # run BIN NAME SAVE SCRIPT SEED EXTRA...
    local bin=$1 name=$2 save=$3 script=$4 seed=$5 d
    shift 5
    d=$(fresh_data_dir "$save")
    "$bin" --headless --data-dir "$d" --seed "$seed" --clock 1750000000 "$@" <"$script" \
        >"$out/$name" 2>/dev/null || true
    rm -rf "$d"
}
for seed in 1 7; do
    for case in "late late-hour.txt" "fresh fresh-play.txt"; do
        read -r save script <<<"$case"
        name="$save-$seed"
        run "$old" "$name.old" "$save" "$here/$script" "$seed"
        run "$new" "$name.new" "$save" "$here/$script" "$seed" "${newArgs[@]}"
        if cmp -s "$out/$name.old" "$out/$name.new"; then
            echo "same:    $name ($(wc -l <"$out/$name.new") answers)"
        else
            echo "DIFFERS: $name (diff $out/$name.old $out/$name.new)"
            status=1
        fi
    done
done
pace_old=$(dirname "$old")/pellion_pace pace_new=$(dirname "$new")/pellion_pace
if [ -x "$pace_old" ] && [ -x "$pace_new" ]; then
    "$pace_old" --levels 5 >"$out/pace.old"
    "$pace_new" --levels 5 >"$out/pace.new"
    if cmp -s "$out/pace.old" "$out/pace.new"; then
        echo "same:    greedy player, 5 levels"
    else
        echo "DIFFERS: greedy player (diff $out/pace.old $out/pace.new)"
        status=1
    fi
fi
[ $status = 0 ] && rm -rf "$out"
exit $status
