# Shared by the whole-program benchmarks: a fresh data folder holding the crafted late-game save.
BENCH_DIR=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
LATE_SAVE="$BENCH_DIR/saves/late-game.json"

# fresh_data_dir [late]: prints a new folder; with "late" it holds the late-game save.
fresh_data_dir() {
    local d
    d=$(mktemp -d "${TMPDIR:-/tmp}/pellion-bench-XXXXXX")
    if [ "${1:-}" = late ]; then
        mkdir -p "$d/Pellion"
        cp "$LATE_SAVE" "$d/Pellion/saveData.txt"
    fi
    echo "$d"
}

# now_ns: wall clock in nanoseconds.
now_ns() { date +%s%N; }

# elapsed_ns CMD...: runs CMD (its output dropped) and prints how long it took, in nanoseconds.
elapsed_ns() {
    local t0
    t0=$(now_ns)
    "$@" >/dev/null 2>&1
    echo $(($(now_ns) - t0))
}

# median of the numbers given
median() { printf '%s\n' "$@" | sort -g | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }
