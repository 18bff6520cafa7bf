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
after_reset="$artifacts/trip_after_reset.png"
# shellcheck source=lib/xsession.sh
source "$(dirname "$0")/lib/xsession.sh"
# shellcheck source=lib/panel.sh
source "$(dirname "$0")/lib/panel.sh"

# The build puts the sample route beside the program.
samples=$(xs_samples "$exe") || exit 1

# A copy beside no settings file: the first start, whose data folders are
# the current folder, here the samples.
work=$xs_tmp/run
mkdir -p "$work"
cp "$exe" "$work/Q58"

xs_start
xs_spawn env -C "$samples" QT_QPA_PLATFORM=xcb SDL_AUDIODRIVER=dummy "$work/Q58" >"$work/out.log" 2>&1
app=$xs_last_pid

pn_windows
# Start-up moves the windows after showing them.
read -r px py _ _ < <(xs_wait_placed "$panel" "$app")
read -r cx cy _ _ < <(xs_wait_placed "$ctl" "$app")
at_panel="$px $py" at_ctl="$cx $cy"

# Keys of the control panel, each handled before the next.
press() { ctl_click "$at_ctl" "$@" && xs_quiet "$app"; }
no_failure_box() {
    [[ -z $(xs_find_window "^カルノアDez4\$") ]] || fail "the reset reported a failure"
}

# The digit lists are in front at the first start; a double-click on their
# frame's bare background brings the keypad.
press lists 2
# "系統" 1 2, "区間" 1.
key_in press 12 1
xs_shot "$entry_shot"

# Reset; the lamp test holds every segment lit for three seconds.
# Row 1's fares are all 0 and show blank, so slot 1 lit is the lamp test.
lamp_lit() { (($(lit_in_slot "$at_panel" "$1" 1) > 150 && $(name_marked "$at_panel" "$1") > 100)); }
ctl_click "$at_ctl" reset
xs_shot_until "$lamp_shot" 6 lamp_lit ||
    fail "no lamp test within 6 s of the reset: slot 1 $(lit_in_slot "$at_panel" "$lamp_shot" 1) lit pixels," \
        "name display $(name_marked "$at_panel" "$lamp_shot") marked pixels"
lamp1=$(lit_in_slot "$at_panel" "$lamp_shot" 1)
name_lamp=$(name_marked "$at_panel" "$lamp_shot")
echo "lamp test: $lamp1 lit pixels in slot 1, $name_lamp marked pixels on the name display"

# Row 1 has no fares: a 0, which the slots may show blank.
lamp_over() { (($(lit_in_slot "$at_panel" "$1" 1) * 2 < lamp1)); }
xs_shot_until "$after_reset" 20 lamp_over ||
    fail "slot 1 after the reset: $(lit_in_slot "$at_panel" "$after_reset" 1) lit pixels (lamp test $lamp1)"
no_failure_box
zero1=$(lit_in_slot "$at_panel" "$after_reset" 1)

# Three stops forward: row 4 of the sample shows 200, 180, 180, then 0.
# Rows 2 and 3 have fewer fares, so slot 3 lit means the third step is in.
for _ in 1 2 3; do press forward; done
row4() { (($(lit_in_slot "$at_panel" "$1" 3) > zero1 + 50)); }
xs_shot_until "$step_shot" 20 row4 || fail "slot 3 not lit within 20 s of three steps"
xs_quiet "$app"
xs_shot "$step_shot"
echo "screenshots: $entry_shot $lamp_shot $step_shot"
for s in 1 2 3; do
    n=$(lit_in_slot "$at_panel" "$step_shot" "$s")
    echo "row 4: slot $s has $n lit pixels"
    ((n > zero1 + 50 && n < lamp1)) || fail "slot $s after three steps: $n lit pixels"
done
n=$(lit_in_slot "$at_panel" "$step_shot" 4)
((n == zero1)) || fail "slot 4 after three steps: $n lit pixels, a 0 has $zero1"
name_step=$(name_marked "$at_panel" "$step_shot")
((name_step > 100)) || fail "no stop name after three steps ($name_step pixels)"
no_failure_box

# Quit with Yes.
close_request() { xdotool windowactivate --sync "$ctl" key --clearmodifiers alt+F4; }
box=$(xs_ask "$app" "^カルノアの終了確認\$" close_request) || fail "no quit question"
xs_answer "$app" "$box" Return || fail "the quit question stays after Return"
xs_wait_exit "$app" || fail "answering Yes left the program running"
wait "$app"
status=$?
xs_forget "$app"
((status == 0)) || fail "program ended with status $status"
echo "OK"
