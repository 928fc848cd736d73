#!/usr/bin/env bash
# The window played with real X input: under Xvfb, xdotool drags one planet onto an equal one
# and quits with Ctrl+Q; the save written on quit must hold the merged planet on the target.
# Usage: window_drag.sh PELLION_BINARY [WxH]  (the window size, also landscape ones)
set -euo pipefail
bin="$1"
size="${2:-540x960}"
for tool in Xvfb xdotool; do
  command -v "$tool" >/dev/null || { echo "skipping: $tool is not installed"; exit 77; }
done
work=$(mktemp -d)
xvfb_pid=""; game_pid=""
cleanup() {
  [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# A game with three level-0 planets, made through the headless protocol; note where the first
# two sit on screen.
answers=$(printf 'wait 3\npress HUD/QuickBuy\npress HUD/QuickBuy\npress HUD/QuickBuy\nstep 90\nstate\nquit\n' |
  "$bin" --headless --seed 5 --size "$size" --data-dir "$work")
read -r from to < <(echo "$answers" | python3 -c '
import json, sys
lines = [json.loads(l) for l in sys.stdin if l.strip()]
state = [l for l in lines if "nodes" in l][-1]
ids = sorted(int(k) for k, v in state["nodes"].items() if v["level"] == 0)
print(ids[0], ids[1])')
coords=$(printf 'locate node:%s\nlocate node:%s\nquit\n' "$from" "$to" | "$bin" --headless --size "$size" --data-dir "$work")
read -r x1 y1 x2 y2 < <(echo "$coords" | python3 -c '
import json, sys
pts = [json.loads(l) for l in sys.stdin if l.strip()][:2]
print(*[int(round(v)) for p in pts for v in (p["x"], p["y"])])')

# Xvfb picks a free display itself and writes its number.
Xvfb -displayfd 3 -screen 0 1920x1920x24 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
xvfb_pid=$!
for _ in $(seq 1 100); do
  [ -s "$work/display" ] && break
  sleep 0.1
done
[ -s "$work/display" ] || { echo "Xvfb did not start"; exit 1; }
display=":$(tr -d '[:space:]' <"$work/display")"
export DISPLAY="$display" SDL_AUDIODRIVER=dummy
"$bin" --size "$size" --data-dir "$work" >"$work/game.log" 2>&1 &
game_pid=$!
wid=""
for _ in $(seq 1 100); do
  wid=$(xdotool search --name '^Pellion$' 2>/dev/null | head -n 1 || true)
  [ -n "$wid" ] && break
  sleep 0.1
done
[ -n "$wid" ] || { echo "no window"; cat "$work/game.log"; exit 1; }
sleep 4  # past the splash card

xdotool mousemove --window "$wid" "$x1" "$y1"
sleep 0.2
xdotool mousedown 1
steps=15
for i in $(seq 1 $steps); do
  xdotool mousemove --window "$wid" $((x1 + (x2 - x1) * i / steps)) $((y1 + (y2 - y1) * i / steps))
  sleep 0.05
done
sleep 0.2
xdotool mouseup 1
sleep 2  # the merged planet settles
# The game may quit on the key press and take its window with it before xdotool sends the
# key releases; that error is the quit working. The save check below tells.
if ! xdotool key --window "$wid" ctrl+q 2>/dev/null; then
  sleep 1
  if kill -0 "$game_pid" 2>/dev/null; then echo "Ctrl+Q could not be sent"; exit 1; fi
fi
for _ in $(seq 1 100); do kill -0 "$game_pid" 2>/dev/null || break; sleep 0.1; done
game_pid=""

python3 - "$work/Pellion/saveData.txt" "$from" "$to" <<'PY'
import json, sys
save = json.load(open(sys.argv[1]))
info = save["tags"]["PlanetInformation"]["value"]
entries = [tuple(int(x) for x in e.split(",")) for e in info.split(":") if e]
frm, to = int(sys.argv[2]), int(sys.argv[3])
nodes = {node: level for level, node, orbit in entries}
assert nodes.get(to) == 1, f"expected a level-1 planet on node {to}: {info}"
assert frm not in nodes, f"node {frm} should be empty: {info}"
print("merged on node", to, "->", info)
PY
