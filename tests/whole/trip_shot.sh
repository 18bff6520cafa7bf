#!/bin/bash
# A whole trip on the sample route, driven by mouse on a private X server:
# switch to the keypad by double-clicking the entry frame, key in route 12
# section 1, reset, look at the lamp test, step forward three stops and look
# again, then quit. Screenshots go to the artifacts folder.
# Usage: trip_shot.sh <Q58 executable> <artifacts folder>
set -u
exe=$(readlink -f "$1")
artifacts=$2
mkdir -p "$artifacts"
lamp_shot="$artifacts/trip_lamp_test.png"
step_shot="$artifacts/trip_after_steps.png"
entry_shot="$artifacts/trip_keypad.png"

for tool in Xvfb openbox import xdotool xwininfo xdpyinfo convert; do
    command -v "$tool" >/dev/null || { echo "missing tool: $tool" >&2; exit 1; }
done

fail() { echo "FAIL: $*" >&2; exit 1; }

# The build puts the sample route beside the program.
samples=""
for d in "$(dirname "$exe")/samples" "$(dirname "$exe")/../samples"; do
    [[ -f $d/12.hy3 ]] && { samples=$(readlink -f "$d"); break; }
done
[[ -n $samples ]] || fail "no samples/12.hy3 beside $exe"

work=$(mktemp -d)
pids=()
cleanup() {
    for p in "${pids[@]}"; do kill "$p" 2>/dev/null; done
    wait 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

# A copy beside no settings file: the first start, whose data folders are
# the current folder, here the samples.
cp "$exe" "$work/Q58"

for d in $(seq 70 99); do [[ -e /tmp/.X11-unix/X$d || -e /tmp/.X$d-lock ]] || break; done
Xvfb ":$d" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 & pids+=($!)
export DISPLAY=":$d"
for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
xdpyinfo >/dev/null 2>&1 || fail "no X server on $DISPLAY"
openbox >/dev/null 2>&1 & pids+=($!)
sleep 0.5

(cd "$samples" && QT_QPA_PLATFORM=xcb SDL_AUDIODRIVER=dummy exec "$work/Q58") >"$work/out.log" 2>&1 &
app=$!
pids+=($app)

find_window() { xdotool search --onlyvisible --name "$1" 2>/dev/null | head -1; }
wait_window() {
    local id=""
    for _ in $(seq 150); do
        id=$(find_window "$1")
        [[ -n $id ]] && { echo "$id"; return 0; }
        sleep 0.1
    done
    return 1
}
geometry() { # id -> "x y" of the client area
    xwininfo -id "$1" | awk '/Absolute upper-left X/{x=$NF} /Absolute upper-left Y/{y=$NF} END{print x, y}'
}

panel=$(wait_window "^カルノアプログラム - 型番:Q58\$") || fail "fare panel window not shown"
ctl=$(wait_window "^集中操作盤\$") || fail "control panel window not shown"
sleep 1
read -r px py < <(geometry "$panel")
read -r cx cy < <(geometry "$ctl")

# Clicks at client coordinates of the control panel.
click() { xdotool mousemove --sync $((cx + $1)) $((cy + $2)) click 1; sleep 0.15; }
double_click() { xdotool mousemove --sync $((cx + $1)) $((cy + $2)) click --repeat 2 --delay 60 1; sleep 0.3; }

# Pixels of colour (#RRGGBB) in a w x h box at x, y of a screenshot.
count_colour() { # shot x y w h colour
    convert "$1" -crop "$4x$5+$2+$3" +repage txt:- | grep -ci "$6"
}
# Pixels unlike the box's top-left pixel.
count_marked() { # shot x y w h
    local back
    back=$(convert "$1" -crop "1x1+$2+$3" +repage txt:- | awk 'NR==2{print $3}')
    convert "$1" -crop "$4x$5+$2+$3" +repage txt:- | awk -v b="$back" 'NR>1 && $3!=b' | wc -l
}

# The digit lists are in front at the first start; a double-click on their
# frame's bare background brings the keypad.
double_click 62 136
# "系統" 1 2, "区間" 1.
click 71 130
click 39 102
click 71 102
click 103 130
click 39 102
import -window root "$entry_shot" || fail "screenshot"

# Reset; the lamp test holds every segment lit for three seconds.
click 70 156
sleep 1.5
import -window root "$lamp_shot" || fail "screenshot"
sleep 3
[[ -z $(find_window "^カルノアDez4\$") ]] || fail "the reset reported a failure"

# Fare slot s of the top row: x = 48, 112, 177 ... at y 129, 57 x 29.
slot_x=(0 48 112 177 241)
lit="#F8D272"
lamp1=$(count_colour "$lamp_shot" $((px + 48)) $((py + 129)) 57 29 "$lit")
name_lamp=$(count_marked "$lamp_shot" $((px + 165)) $((py + 22)) 420 48)
echo "lamp test: $lamp1 lit pixels in slot 1, $name_lamp marked pixels on the name display"
(( lamp1 > 150 )) || fail "slot 1 not lit in the lamp test ($lamp1 pixels)"
(( name_lamp > 100 )) || fail "no route-selection text on the name display ($name_lamp pixels)"

after_reset="$artifacts/trip_after_reset.png"
import -window root "$after_reset"
zero1=$(count_colour "$after_reset" $((px + 48)) $((py + 129)) 57 29 "$lit")
# Row 1 has no fares: a 0, which the slots may show blank.
(( zero1 * 2 < lamp1 )) || fail "slot 1 after the reset: $zero1 lit pixels (lamp test $lamp1)"

# Three stops forward: row 4 of the sample shows 200, 180, 180, then 0.
for _ in 1 2 3; do click 205 58; sleep 0.5; done
sleep 1
import -window root "$step_shot" || fail "screenshot"
echo "screenshots: $entry_shot $lamp_shot $step_shot"
for s in 1 2 3; do
    n=$(count_colour "$step_shot" $((px + slot_x[s])) $((py + 129)) 57 29 "$lit")
    echo "row 4: slot $s has $n lit pixels"
    (( n > zero1 + 50 && n < lamp1 )) || fail "slot $s after three steps: $n lit pixels"
done
n=$(count_colour "$step_shot" $((px + slot_x[4])) $((py + 129)) 57 29 "$lit")
(( n == zero1 )) || fail "slot 4 after three steps: $n lit pixels, a 0 has $zero1"
name_step=$(count_marked "$step_shot" $((px + 165)) $((py + 22)) 420 48)
(( name_step > 100 )) || fail "no stop name after three steps ($name_step pixels)"

# Quit with Yes.
xdotool windowactivate --sync "$ctl" key --clearmodifiers alt+F4
box=$(wait_window "^カルノアの終了確認\$") || fail "no quit question"
xdotool windowactivate --sync "$box" key Return
for _ in $(seq 50); do kill -0 "$app" 2>/dev/null || break; sleep 0.1; done
kill -0 "$app" 2>/dev/null && fail "answering Yes left the program running"
wait "$app"
status=$?
(( status == 0 )) || fail "program ended with status $status"
echo "OK"
