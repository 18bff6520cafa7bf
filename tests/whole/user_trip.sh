#!/bin/bash
# A trip as a user makes it, through real clicks and keys on a private X
# server with a window manager: first start without settings (windows in
# their corners), the keypad panel by a double-click, route 12 section 1,
# reset with its lamp test, three stops forward, backlight ON1, both
# windows dragged elsewhere, quit with Yes (status 0, settings written),
# then a second start that puts both windows back where they were left.
# Screenshots of every stage stay in the artifacts folder.
# Usage: user_trip.sh <Q58 executable> <artifacts folder>
set -u
if [[ -z ${Q58_TRIP_LIMITED:-} ]]; then
    # A hard limit on the whole trip; timeout signals every process of the group.
    Q58_TRIP_LIMITED=1 exec timeout -k 5 120 bash "$0" "$@"
fi
exe=$(readlink -f "$1")
artifacts=$2
mkdir -p "$artifacts"
# shellcheck source=lib/xsession.sh
source "$(dirname "$0")/lib/xsession.sh"
# shellcheck source=lib/panel.sh
source "$(dirname "$0")/lib/panel.sh"
xs_require timeout compare

build=$(dirname "$exe")
route=$build/samples/12.hy3
[[ -f $route ]] || fail "no sample route at $route"
work=$xs_tmp/trip
mkdir -p "$work"
cp "$exe" "$work/Q58"
cp "$route" "$work/"
[[ -f $build/samples/12tp.csv ]] && cp "$build/samples/12tp.csv" "$work/"

shot() { # name -> path of a fresh screenshot in the artifacts folder
    local f="$artifacts/trip_$1.png"
    xs_shot "$f"
    echo "$f"
}

readonly YELLOW="#FFFF00" # the keypad's "系統" key (0x00FFFF)
readonly ORANGE="#FF8000" # the keypad displays (0x0080FF)
readonly NAME_BOX="159 18 432 56"

dots_in_name() { # shot -> lit dots of the stop-name display
    read -r x y w h <<<"$NAME_BOX"
    xs_count "$1" $((px + x)) $((py + y)) "$w" "$h" "$DOTS" 10
}

# A point of the control panel's client area, clicked; then until the
# program has handled it, unless told not to wait (NOWAIT as third word).
click_ctl() {
    xdotool mousemove --window "$ctl" "$1" "$2" click 1
    [[ ${3:-} == NOWAIT ]] || xs_quiet "$app"
}
press() { # key [NOWAIT]
    local x y
    read -r x y < <(ctl_key "$1")
    click_ctl "$x" "$y" "${2:-}"
}

start_app() {
    xs_spawn env -C "$work" QT_QPA_PLATFORM=xcb SDL_AUDIODRIVER=dummy ./Q58 >>"$work/out.log" 2>&1
    app=$xs_last_pid
    pn_windows
    # Start-up moves the windows after showing them.
    read -r px py pw ph < <(xs_wait_placed "$panel" "$app")
    read -r cx cy cw ch < <(xs_wait_placed "$ctl" "$app")
    at_panel="$px $py"
    read -r fl fr ft fb < <(xs_frame_extents "$ctl")
}

# Quit through the close request the window manager sends, answered Yes.
close_request() {
    case $1 in
        keys) xdotool windowactivate --sync "$ctl" key --clearmodifiers alt+F4 ;;
        button) # the close button at the frame's top-right corner
            xdotool mousemove $((cx + cw + fr - ft / 2 - 2)) $((cy - ft / 2)) click 1 ;;
    esac
}
quit_yes() {
    local how=$1 box status
    box=$(xs_ask "$app" "^カルノアの終了確認\$" close_request "$how") ||
        fail "no quit question after the close request ($how)"
    xs_answer "$app" "$box" Return || fail "the quit question stays after Return"
    xs_wait_exit "$app" || fail "answering Yes left the program running"
    wait "$app"
    status=$?
    xs_forget "$app"
    ((status == 0)) || fail "program ended with status $status; its output: $(tail -5 "$work/out.log")"
}

xs_start

# ---- First start, no settings file.
[[ -e $work/Q58.in4 ]] && fail "a settings file before the first start"
start_app
first=$(shot 1_first_start)
[[ "$px $py $pw $ph" == "0 0 711 344" ]] || fail "first start: fare panel at $px,$py size ${pw}x$ph, not 0,0 711x344"
read -r sw sh < <(xs_screen_size)
((cx + cw + fr == sw && cy + ch + fb == sh)) ||
    fail "first start: control panel's outer corner at $((cx + cw + fr)),$((cy + ch + fb)), not the screen's ${sw}x$sh"
echo "first start: panel at $px,$py; control panel client at $cx,$cy (${cw}x$ch), frame $fl $fr $ft $fb"

# ---- The keypad panel: a double-click on the digit-list frame's background.
# Yellow pixels of the "系統" key's place (a shaded yellow button).
key_probe() { xs_count "$1" $((cx + 56)) $((cy + 117)) 30 26 "$YELLOW" 35; }
before=$(key_probe "$first")
((before == 0)) || fail "the keypad shows before the panel switch ($before yellow pixels at the 系統 key)"
xdotool mousemove --window "$ctl" 68 136 click --repeat 2 --delay 120 1
keypad_in_front() { (($(key_probe "$1") > 200)); }
keypad=$artifacts/trip_2_keypad.png
xs_shot_until "$keypad" 10 keypad_in_front ||
    fail "double-click did not bring the keypad forward ($before -> $(key_probe "$keypad") yellow pixels at the 系統 key)"
xs_quiet "$app"

# Route 12 and section 1 by the keys; the displays show them in orange.
route_box() { xs_count "$1" $((cx + 17)) $((cy + 8)) 54 21 "$ORANGE" 20; }
section_box() { xs_count "$1" $((cx + 88)) $((cy + 8)) 31 18 "$ORANGE" 20; }
(($(route_box "$keypad") == 0 && $(section_box "$keypad") == 0)) || fail "keypad displays not empty at start"
key_in press 12 1
entered=$(shot 3_entered)
r=$(route_box "$entered")
s=$(section_box "$entered")
((r > 0 && s > 0)) || fail "keypad displays after 系統 1 2 区間 1: route $r, section $s orange pixels"
((r > s)) || fail "route display (12: $r pixels) should carry more than section display (1: $s pixels)"

# ---- Reset: every segment of the 40 slots lit, "系統選別中" shown, for about 3 s.
press reset NOWAIT
started=$(date +%s.%N)
# Row 1's fares are all 0 and show blank, so slot 1 lit is the lamp test.
lamp=$artifacts/trip_4_lamp_test.png
slot1_lit() { (($(lit_in_slot "$at_panel" "$1" 1) > 0)); }
xs_shot_until "$lamp" 6 slot1_lit || fail "no lit segments in slot 1 within 6 s of the reset"
seen=$(date +%s.%N)
lit=$(lit_slots "$at_panel" "$lamp")
[[ $lit == "$(seq -s ' ' 40)" ]] || fail "lamp test: lit slots are '$lit', not all 40"
one=$(lit_in_slot "$at_panel" "$lamp" 1)
for s in 2 17 40; do
    n=$(lit_in_slot "$at_panel" "$lamp" "$s")
    ((n == one)) || fail "lamp test: slot $s has $n lit pixels, slot 1 has $one (every segment should be lit)"
done
d=$(dots_in_name "$lamp")
((d > 0)) || fail "lamp test: no dots on the stop-name display"
echo "lamp test: all 40 slots lit ($one pixels each), $d name dots"

# After it: row 1 of route 12, every fare 0, which the zero rule shows blank.
row1=$artifacts/trip_5_row1.png
slot1_dark() { (($(lit_in_slot "$at_panel" "$1" 1) == 0)); }
xs_shot_until "$row1" 20 slot1_dark || fail "slot 1 still lit 20 s after the lamp test was seen"
ended=$(date +%s.%N)
awk -v a="$started" -v b="$seen" -v c="$ended" \
    'BEGIN { printf "lamp test: seen lit %.1f s after the click, dark again by %.1f s\n", b - a, c - a }'
xs_quiet "$app"
row1=$(shot 5_row1)
lit=$(lit_slots "$at_panel" "$row1")
[[ -z $lit ]] || fail "row 1 (all fares 0): slots '$lit' lit"
d=$(dots_in_name "$row1")
((d > 0)) || fail "row 1: no stop name on the display"

# ---- Three stops forward: row 4 has 200, 180, 180 in slots 1..3 and 0 after.
for _ in 1 2 3; do press forward; done
row4=$(shot 6_row4)
lit=$(lit_slots "$at_panel" "$row4")
[[ $lit == "1 2 3" ]] || fail "row 4: lit slots are '$lit', not '1 2 3'"
crop() { # shot slot out
    read -r x y w h < <(slot_box "$2")
    convert "$1" -crop "${w}x${h}+$((px + x))+$((py + y))" +repage "$3"
}
crop "$row4" 1 "$xs_tmp/s1.png"
crop "$row4" 2 "$xs_tmp/s2.png"
crop "$row4" 3 "$xs_tmp/s3.png"
same23=$(compare -metric AE "$xs_tmp/s2.png" "$xs_tmp/s3.png" null: 2>&1)
same12=$(compare -metric AE "$xs_tmp/s1.png" "$xs_tmp/s2.png" null: 2>&1)
[[ $same23 == 0 ]] || fail "row 4: slots 2 and 3 (both 180) differ in $same23 pixels"
[[ $same12 != 0 ]] || fail "row 4: slot 1 (200) looks like slot 2 (180)"
echo "row 4: slots 1..3 lit ($(lit_in_slot "$at_panel" "$row4" 1), $(lit_in_slot "$at_panel" "$row4" 2), $(lit_in_slot "$at_panel" "$row4" 3) pixels)"

# ---- Backlight ON1: the ticket-number labels turn light green (0xC0FFC0).
label_green() { xs_count "$1" $((px + 51)) $((py + 108)) 52 16 "#C0FFC0" 3; }
g0=$(label_green "$row4")
click_ctl 289 37 # "ON1"
on1=$(shot 7_on1)
g1=$(label_green "$on1")
((g0 == 0 && g1 > 0)) || fail "ON1: light green pixels in label 1 went $g0 -> $g1"

# ---- Both windows moved by dragging: the panel by its background, the
# control panel by its title bar.
drag() { # from-x from-y to-x to-y (screen)
    local i
    xdotool mousemove "$1" "$2" mousedown 1
    sleep 0.2
    for i in $(seq 1 10); do
        xdotool mousemove $(($1 + ($3 - $1) * i / 10)) $(($2 + ($4 - $2) * i / 10))
        sleep 0.05
    done
    sleep 0.2
    xdotool mouseup 1
    # The window manager ends its move before it takes keys again.
    xs_quiet "$app"
}
drag $((px + 20)) $((py + 85)) $((px + 120)) $((py + 235))
drag $((cx + 120)) $((cy - ft / 2)) $((cx - 280)) $((cy - ft / 2 - 300))
read -r npx npy _ _ < <(xs_client_geometry "$panel")
read -r ncx ncy _ _ < <(xs_client_geometry "$ctl")
((npx == px + 100 && npy == py + 150)) || fail "panel drag: at $npx,$npy, expected $((px + 100)),$((py + 150))"
((ncx == cx - 400 && ncy == cy - 300)) || fail "control panel drag: at $ncx,$ncy, expected $((cx - 400)),$((cy - 300))"
px=$npx py=$npy cx=$ncx cy=$ncy
at_panel="$px $py"
moved=$(shot 8_moved)
echo "moved: panel to $px,$py, control panel client to $cx,$cy"

# A picture of both windows side by side, for people reading about the program.
convert \( "$moved" -crop "${pw}x${ph}+$px+$py" +repage \) \
    \( "$moved" -crop "$((cw + fl + fr))x$((ch + ft + fb))+$((cx - fl))+$((cy - ft))" +repage \) \
    -background black -gravity south +append -colors 128 "$artifacts/trip_both_windows.png"

# ---- Quit with Yes: status 0 and the settings file written.
quit_yes keys
[[ -s $work/Q58.in4 ]] || fail "no settings file Q58.in4 after quitting: $(ls "$work")"
echo "quit: status 0, Q58.in4 $(stat -c %s "$work/Q58.in4") bytes"
xs_wait_gone "$CTL_TITLE" || fail "control panel still shown after the process ended"

# ---- Second start: both windows where they were left, the keypad in front.
was="$px $py $cx $cy"
start_app
second=$(shot 9_second_start)
[[ "$px $py $cx $cy" == "$was" ]] ||
    fail "second start: panel and control panel at $px $py $cx $cy, left at $was"
k=$(key_probe "$second")
((k > 200)) || fail "second start: the keypad panel is not in front ($k yellow pixels at the 系統 key)"
echo "second start: windows at $was as left"
quit_yes button
echo "OK"
