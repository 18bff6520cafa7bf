#!/bin/bash
# What the fare panel shows always belongs to one stop, through real clicks
# and keys: stop names mixing half-width and full-width characters show
# those characters; a refused reset leaves the trip as it was, so the next
# step writes every slot; and steps clicked during the lamp test neither
# run inside the reset nor leave one stop's name over another's fares.
# Screenshots of every stage stay in the artifacts folder.
# Usage: panel_rows.sh <Q58 executable> <artifacts folder>
set -u
if [[ -z ${Q58_ROWS_LIMITED:-} ]]; then
    Q58_ROWS_LIMITED=1 exec timeout -k 5 120 bash "$0" "$@"
fi
exe=$(readlink -f "$1")
artifacts=$2
mkdir -p "$artifacts"
# shellcheck source=lib/xsession.sh
source "$(dirname "$0")/lib/xsession.sh"
# shellcheck source=lib/panel.sh
source "$(dirname "$0")/lib/panel.sh"
xs_require timeout compare python3 iconv

work=$xs_tmp/rows
mkdir -p "$work"
cp "$exe" "$work/Q58"

# Route 77, four stops. Stop r has fares (100 r + s) in slots 1 .. 5 r and 0
# (shown blank) in the others, so the lit slots tell the row whose fares show.
python3 - "$work/77.hy3" <<'PY'
import struct, sys
names = ["A東B", "第1病院前", "JR駅前", "絵鞆2丁目"]
out = struct.pack("<h", len(names))
for r, name in enumerate(names, 1):
    raw = name.encode("cp932")
    cells = [100 * r + s if s <= 5 * r else 0 for s in range(1, 151)]
    out += struct.pack("<H", len(raw)) + raw + struct.pack("<h", r) + struct.pack("<150h", *cells)
open(sys.argv[1], "wb").write(out)
PY

shot() { # name -> path of a fresh screenshot in the artifacts folder
    local f="$artifacts/rows_$1.png"
    xs_shot "$f"
    echo "$f"
}

readonly NAME_X=159 NAME_Y=18

# Dots of the stop-name display between canvas columns x0 and x1.
dots_between() { # shot x0 x1
    xs_count "$1" $((px + NAME_X + $2)) $((py + NAME_Y)) $(($3 - $2)) 56 "$DOTS" 10
}
name_crop() { # shot out
    convert "$1" -crop "432x56+$((px + NAME_X))+$((py + NAME_Y))" +repage "$2"
}
same_image() { [[ $(compare -metric AE "$1" "$2" null: 2>&1) == 0 ]]; }

# Conditions the waits poll, each given the fresh screenshot last.
slots_are() { [[ $(lit_slots "$at_panel" "$2") == "$1" ]]; }
slot_lit() { (($(lit_in_slot "$at_panel" "$2" "$1") > 0)); }
slot_dark() { (($(lit_in_slot "$at_panel" "$2" "$1") == 0)); }
ctl_painted() { (($(xs_colours "$1" "$cx" "$cy" "$cw" "$ch") > 8)); }
# The panel as shown a moment ago, unchanged (nothing left to run).
panel_settled() {
    local now=$xs_tmp/settled_now.png before=$xs_tmp/settled_before.png
    convert "$1" -crop "${pw}x${ph}+$px+$py" +repage "$now"
    if [[ -f $before ]] && same_image "$now" "$before"; then return 0; fi
    mv "$now" "$before"
    return 1
}
# A failure inside $(...) ends only the subshell: callers add "|| exit 1".
wait_rows() { # label slots... -> screenshot once the lit slots are these
    local label=$1 f
    shift
    f="$artifacts/rows_$label.png"
    xs_shot_until "$f" 10 slots_are "$*" || fail "$label: lit slots '$(lit_slots "$at_panel" "$f")', expected '$*'"
    echo "$f"
}

# A point of the control panel's client area, clicked. Clicks are queued by
# the server in order, so keys need no wait between them.
click_ctl() { xdotool mousemove --window "$ctl" "$1" "$2" click 1; }
key() {
    local x y
    read -r x y < <(ctl_key "$1")
    click_ctl "$x" "$y"
}

xs_start
xs_spawn env -C "$work" QT_QPA_PLATFORM=xcb SDL_AUDIODRIVER=dummy ./Q58 >>"$work/out.log" 2>&1
pn_windows
read -r px py pw ph < <(xs_client_geometry "$panel")
read -r cx cy cw ch < <(xs_client_geometry "$ctl")
at_panel="$px $py"
xs_shot_until "$xs_tmp/start.png" 10 ctl_painted || fail "control panel not painted"

# ---- The keypad, route 77 section 1, reset: after the lamp test stop 1.
xdotool mousemove --window "$ctl" 68 136 click --repeat 2 --delay 120 1
key_in key 77 1
key reset
row1=$(wait_rows 1_first_stop 1 2 3 4 5) || exit 1
name_crop "$row1" "$xs_tmp/name1.png"

# "A東B" is 4 bytes, two cells from x 135: A in the left half of the first,
# 東 from its middle on, B in the left half of the second (x 243 + 27).
# Cut into two-byte pieces it showed A and another kanji in the second cell.
east=$(dots_between "$row1" 168 214)
gap=$(dots_between "$row1" 243 269)
bee=$(dots_between "$row1" 270 297)
((east > 150 && gap == 0 && bee > 30)) ||
    fail "stop 1 'A東B': dots in 東's place $east, in the gap before B $gap, in B's place $bee"
echo "stop 1 'A東B': $east dots where 東 stands, none before B, $bee in B"

# ---- A refused reset (section 9 of four stops) changes nothing: the next
# step shows stop 2 in every slot from section 1.
key section
key 9
key reset
box=$(xs_wait_window "^カルノアDez4\$" 50) || fail "no message for section 9 of a 4-stop route"
shot 2_refused >/dev/null
xdotool windowactivate --sync "$box" key Return
xs_wait_gone "^カルノアDez4\$" || fail "the message stayed after Return"
key forward
row2=$(wait_rows 3_after_refusal 1 2 3 4 5 6 7 8 9 10) || exit 1
name_crop "$row2" "$xs_tmp/name2.png"
# "第1病院前": the half-width 1 at x 148 takes half a cell; 病 starts mid-cell.
one=$(dots_between "$row2" 148 175)
((one > 20)) || fail "stop 2 '第1病院前': only $one dots where the 1 stands"
echo "after the refused reset: stop 2 in slots 1..10"

key forward
row3=$(wait_rows 4_third_stop $(seq 15)) || exit 1
name_crop "$row3" "$xs_tmp/name3.png"
same_image "$xs_tmp/name1.png" "$xs_tmp/name3.png" && fail "stops 1 and 3 show the same name"

# ---- Two steps clicked during the lamp test are dropped: stop 1 shows,
# its name over its fares.
key section
key 1
key reset
lamp="$artifacts/rows_5_lamp_test.png"
xs_shot_until "$lamp" 10 slot_lit 40 || fail "no lamp test after the reset"
key forward
key forward
xs_shot_until "$xs_tmp/lamp_over.png" 10 slot_dark 40 || fail "the lamp test did not end"
after="$artifacts/rows_6_after_lamp_test.png"
rm -f "$xs_tmp/settled_before.png"
xs_shot_until "$after" 10 panel_settled || fail "the panel kept changing after the lamp test"
lit=$(lit_slots "$at_panel" "$after")
name_crop "$after" "$xs_tmp/name_after.png"
shown=none
for r in 1 2 3; do same_image "$xs_tmp/name_after.png" "$xs_tmp/name$r.png" && shown=$r; done
[[ $lit == "1 2 3 4 5" && $shown == 1 ]] ||
    fail "after steps clicked in the lamp test: lit slots '$lit' (stop 1 is 1..5), name of stop $shown"
echo "steps clicked during the lamp test: dropped, stop 1's name over stop 1's fares"

# And the program answers again: the next click steps.
key forward
wait_rows 7_answers_again 1 2 3 4 5 6 7 8 9 10 >/dev/null || exit 1
echo "OK"
