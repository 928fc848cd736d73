#!/usr/bin/env bash
# Milliseconds from starting the headless program to its answer of a first `state`, and to its
# exit after `quit` (which saves), on a fresh data folder or the late-game save; medians of 9
# runs. The times are taken around the program alone, by a small harness that starts it, reads
# its first answer and then sends `quit`.
#   bench/scripts/start-time.sh BUILD/pellion [fresh|late]
set -euo pipefail
source "$(dirname "$0")/common.sh"
bin=$1; save=${2:-fresh}
answers=(); exits=()
for i in $(seq 9); do
    d=$(fresh_data_dir "$save")
    read -r answer done < <(python3 - "$bin" "$d" <<'PY'
import subprocess, sys, time
bin, data = sys.argv[1], sys.argv[2]
t0 = time.perf_counter_ns()
p = subprocess.Popen([bin, "--headless", "--data-dir", data, "--seed", "1", "--clock", "1750000000"],
                     stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
p.stdin.write(b"state\n"); p.stdin.flush()
p.stdout.readline()
t1 = time.perf_counter_ns()
p.stdin.write(b"quit\n"); p.stdin.close()
p.stdout.read(); p.wait()
t2 = time.perf_counter_ns()
print(f"{(t1 - t0) / 1e6:.1f} {(t2 - t0) / 1e6:.1f}")
PY
)
    rm -rf "$d"
    answers+=("$answer"); exits+=("$done")
done
echo "$(median "${answers[@]}") ms to the first answer, $(median "${exits[@]}") ms to the exit ($save; first answers: ${answers[*]}; exits: ${exits[*]})"
