#!/usr/bin/env bash
# Processor use of the real window (Xvfb, llvmpipe on one thread, late-game save) over 10 s
# each: in front and focused, unfocused (a second window takes the focus), and hidden (the
# window unmapped, as a minimised window is without a window manager). Percent of one core,
# from the process's user and system time in /proc.
#   bench/scripts/window-idle-cpu.sh BUILD/pellion [SECONDS]
set -euo pipefail
source "$(dirname "$0")/common.sh"
bin=$1; secs=${2:-10}
for tool in Xvfb xdotool xmessage; do
    command -v "$tool" >/dev/null || { echo "needs $tool (scripts/setup installs it)"; exit 1; }
done
work=$(fresh_data_dir late)
xvfb_pid=""; game_pid=""; other_pid=""
cleanup() {
    for p in "$other_pid" "$game_pid" "$xvfb_pid"; do
        # Waited for: the game writes its save as it ends.
        [ -n "$p" ] && { kill "$p" 2>/dev/null; wait "$p" 2>/dev/null; } || true
    done
    rm -rf "$work"
}
trap cleanup EXIT
Xvfb -displayfd 3 -screen 0 1280x1280x24 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
xvfb_pid=$!
for _ in $(seq 1 100); do
    [ -s "$work/display" ] && break
    sleep 0.1
done
export DISPLAY=":$(tr -d '[:space:]' <"$work/display")" SDL_AUDIODRIVER=dummy LP_NUM_THREADS=1
"$bin" --size 540x960 --data-dir "$work" >"$work/game.log" 2>&1 &
game_pid=$!
find_window() {  # find_window TITLE: prints the window's id, waiting up to 10 s for it
    local id=""
    for _ in $(seq 1 100); do
        id=$(xdotool search --name "^$1\$" 2>/dev/null | head -n 1 || true)
        [ -n "$id" ] && break
        sleep 0.1
    done
    echo "$id"
}
wid=$(find_window Pellion)
[ -n "$wid" ] || { echo "no window"; cat "$work/game.log"; exit 1; }
sleep 4  # past the splash card

ticks() { awk '{print $14 + $15}' "/proc/$game_pid/stat"; }
measure() {  # prints percent of one core over $secs
    local a b hz
    hz=$(getconf CLK_TCK)
    a=$(ticks)
    sleep "$secs"
    b=$(ticks)
    awk -v a="$a" -v b="$b" -v hz="$hz" -v s="$secs" 'BEGIN {printf "%.1f", (b - a) / hz / s * 100}'
}
xdotool windowfocus --sync "$wid"
focused=$(measure)

xmessage -geometry 200x100+600+0 "elsewhere" >/dev/null 2>&1 &
other_pid=$!
owid=$(find_window xmessage)
[ -n "$owid" ] || { echo "no second window"; exit 1; }
xdotool windowfocus --sync "$owid"
sleep 1
unfocused=$(measure)

xdotool windowunmap --sync "$wid"
sleep 1
hidden=$(measure)
kill -0 "$game_pid" || { echo "the game ended"; cat "$work/game.log"; exit 1; }
echo "percent of a core over ${secs} s: focused $focused, unfocused $unfocused, hidden $hidden"
