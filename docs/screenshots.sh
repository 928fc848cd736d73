#!/usr/bin/env bash
# Makes the screenshots of the play scene, its window sizes, the level-up choice, the shop, the
# spinner and the central system (docs/screenshots/) from the headless front: each starts from
# a save written here, plays a few commands as a player would and ends in `screenshot FILE`.
#   docs/screenshots.sh [PELLION [NAME...]]     (default build/ci/pellion, every shot below)
# The clock starts just after midnight with the save from a minute before: a new day (the Daily
# button shows) without a Welcome Back panel, which needs two minutes away.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bin=${1:-$root/build/ci/pellion}
shift || true
shots=$root/docs/screenshots
clock=1749945630  # 2025-06-15 00:00:30 UTC
work=$(mktemp -d "${TMPDIR:-/tmp}/pellion-shots-XXXXXX")
trap 'rm -rf "$work"' EXIT

# save NAME TAG=VALUE...: a data folder holding a save of the given tags (and the saved day
# before the clock's); TAG is a name of a string tag or NAME:TYPE ("solarLevel:int").
save() {
    local d=$work/$1 first=1 kv tag type value
    shift
    rm -rf "$d"
    mkdir -p "$d/Pellion"
    {
        echo '{"format": "pellion-save", "version": 1, "tags": {'
        for kv in "$@" "timeLeft=2025:6:14:23:59:50"; do
            [ $first = 1 ] || echo ','
            first=0
            tag=${kv%%=*} value=${kv#*=} type=string
            if [[ $tag == *:* ]]; then
                type=${tag#*:} tag=${tag%%:*}
            else
                value="\"$value\""
            fi
            printf '  "%s": {"type": "%s", "value": %s}' "$tag" "$type" "$value"
        done
        echo '}}'
    } >"$d/Pellion/saveData.txt"
    echo "$d"
}

# shoot FILE DATA SCRIPT [OPTION...]: runs SCRIPT (lines) on the save in DATA, then the shot.
shoot() {
    local file=$1 data=$2 script=$3
    shift 3
    printf '%s\nscreenshot %s\nquit\n' "$script" "$shots/$file" |
        "$bin" --headless --data-dir "$data" --seed 1 --clock "$clock" "$@" >"$work/answers"
    if grep -q '"ok":false' "$work/answers"; then
        echo "$file: a command failed:" >&2
        grep '"ok":false' "$work/answers" >&2
        return 1
    fi
    echo "made $file"
}

# A sun well past its first threshold, one ring with two planets (their grid places wait for
# them), six planets on the grid and 123m Matter.
played() {
    save "$1" resources=123000000,0,0 rewards=0,0 \
        PlanetInformation=9,8,-1:11,9,-1:14,10,-1:3,4,-1:5,5,-1:7,6,-1:14,0,0:13,1,0 \
        Stats="MaxPlanetLevel,14;PlanetsSpawned,40;MergesCompleted,30"
}

play() { shoot play.png "$(played play)" 'wait 3'; }
hud() { shoot hud-540x960.png "$(played hud)" 'wait 3' --size 540x960; }
landscape() {
    shoot landscape-1280x720.png "$(played l1)" 'wait 3' --size 1280x720
    shoot landscape-1920x1080.png "$(played l2)" 'wait 3' --size 1920x1080
}
portrait() { shoot portrait-400x700.png "$(played p)" 'wait 3' --size 400x700; }
narrow() { shoot narrow-300x900.png "$(played n)" 'wait 3' --size 300x900; }
levelup() { shoot level-up.png "$(played u)" $'wait 3\npress HUD/SunHud/LevelUpButton\nwait 2'; }
spinner() { shoot spinner.png "$(played s)" $'wait 3\npress HUD/SpinnerHud/OpenSpinner\nwait 2'; }
# A Wandering Trader's ship come out on the spinner screen, circling the spinner.
spinnership() {
    shoot bonus-spinner.png "$(played b)" \
        $'wait 3\npress HUD/SpinnerHud/OpenSpinner\nwait 1\nbonus spawn LimitedDiscount\nwait 3.2'
}
# Early play: five planet levels reached, Matter enough for the first four.
shop() {
    shoot shop.png "$(save shop resources=1490,0,0 rewards=0,0 Stats=MaxPlanetLevel,4)" \
        $'wait 3\npress HUD/ShopHud/OpenShop\nwait 2'
}
# A Resource Generator's offer from a wormhole.
offer() {
    shoot bonus-offer.png "$(played o)" $'wait 3\nbonus spawn ResourceAmount\nwait 2\ntap bonus\nwait 0.5'
}
# A toast (a wrong code) over the options panel, and over the play screen once it is closed.
toasts() {
    shoot toast-options.png "$(played t1)" \
        $'wait 3\npress HUD/OptionsHud/OpenOptions\ntype HUD/OptionsPanel/Panel/CodeField NOPE\nwait 0.3'
    shoot toast-play.png "$(played t2)" \
        $'wait 3\npress HUD/OptionsHud/OpenOptions\ntype HUD/OptionsPanel/Panel/CodeField NOPE\npress HUD/OptionsPanel/Panel/CloseOptions\nwait 0.3'
}
# The daily reward grid on the first new day.
daily() { shoot daily.png "$(save daily resources=50,0,0 rewards=0,0)" $'wait 3\npress HUD/DailyHud/OpenDaily\nwait 1'; }
# The central system at the second solar level with Antimatter to pour in.
central() {
    shoot central.png "$(save central resources=0,350,0 solarLevel:int=1 startingPlanetLevel:int=1)" 'wait 3' --scene 1
}
# A solar level-up: its panel, fitted to its lines; just after it, the level text, the previews
# and the new run's Matter agree.
centralup() {
    shoot central-level-up-panel.png "$(save centralpanel resources=50,1000,0)" \
        $'wait 3\nhold HUD/AddButton 3' --scene 1
    shoot central-level-up.png "$(save centralup resources=50,1000,0)" \
        $'wait 3\nhold HUD/AddButton 3\npress "Continue"\nwait 1' --scene 1
}

# A code that matches none says so.
wrongcode() {
    shoot options-wrong-code.png "$(save wrongcode resources=50,0,0 rewards=0,0)" \
        $'wait 3\npress HUD/OptionsHud/OpenOptions\ntype HUD/OptionsPanel/Panel/CodeField NOTACODE\nwait 0.5'
}

# A panel holds the screen: the HUD behind the collapse question and the boost panel is dimmed
# under their backdrops and takes no press.
lastlevel() {
    save "$1" sunData=7 totalGenerated:double=2500000 PlanetInformation=10,0,0:2,1,-1:2,2,-1 \
        resources=100000,3,0 rewards=0,0
}
collapse() { shoot collapse-panel.png "$(lastlevel collapse)" $'wait 3\npress "Blackhole"'; }
boost() { shoot boost-panel.png "$(lastlevel boost)" $'wait 3\npress HUD/BoostHud/OpenBoost'; }

# The central system's upgrades over its controls; the back key closes it.
centralupgrades() {
    shoot central-upgrades.png "$(save centralupgrades resources=0,350,0 solarLevel:int=1 \
        startingPlanetLevel:int=1 persistentUpgrades=4,0.1:64,2)" \
        $'wait 3\npress HUD/UpgradesHud/OpenUpgrades' --scene 1
}

# The feedback badge in its own place under the Boost button, clear of the gear.
badge() {
    shoot feedback-badge.png "$(save badge sunData=7 totalGenerated:double=2500000 \
        PlanetInformation=10,0,0:2,1,-1 resources=1000,3,0 rewards=0,0 Stats=MaxPlanetLevel,10)" \
        'wait 62'
}

# The tutorial from a new game (no save), drops at the markers' ends: the merge lesson with the
# Pebble button inside the hole, the orbit lesson with its box above the grid, the recall tip
# over the arrow, and a very wide window once the lessons are done (the fog fully open).
tutorial() {
    local fresh=$work/fresh merged
    merged=$'wait 3\npress HUD/QuickBuy\nwait 1\npress HUD/QuickBuy\nwait 1\ndrag hint:merge hint:merge\nwait 2.5\npress HUD/PlanetUnlock/Continue\nwait 1.5'
    rm -rf "$fresh" && mkdir -p "$fresh"
    shoot tutorial-merge.png "$fresh" $'wait 3\npress HUD/QuickBuy\nwait 2'
    rm -rf "$fresh" && mkdir -p "$fresh"
    shoot tutorial.png "$fresh" "$merged"
    rm -rf "$fresh" && mkdir -p "$fresh"
    shoot tutorial-recall.png "$fresh" \
        "$merged"$'\ndrag hint:orbitDrag hint:orbitDrag\nwait 1\npress "Got it"\nwait 1.5'
    shoot tutorial-spinner-pending.png "$(save pending tutorialInfo=1:0 PlanetInformation=0,8,-1)" \
        $'wait 3\npress HUD/SpinnerHud/OpenSpinner\nwait 2'
    shoot tutorial-done-2560x720.png "$(save wide tutorialInfo=3:0,1,2 PlanetInformation=1,8,0)" \
        $'wait 3\npress "Got it"\nwait 1\npress "Got it"\nwait 4' --size 2560x720
}

# Ten minutes away with the options open: the options stay; Welcome Back shows once they close.
resume() {
    shoot resume-welcome-back.png "$(lastlevel resume)" \
        $'wait 3\npress HUD/OptionsHud/OpenOptions\naway 600\nkey Escape\nstep 2'
}

all=(play hud landscape portrait narrow levelup spinner shop central centralup wrongcode collapse
    boost centralupgrades badge tutorial resume)
[ $# -gt 0 ] || set -- "${all[@]}"
for name in "$@"; do
    "$name"
done
