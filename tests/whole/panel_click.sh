#!/bin/bash
# Clicks on the fare panel's background whose press and release come
# together (a scripted click, a tap on a touchpad), five times: after each
# the pointer moves away and the panel must stay where it is; a click on the
# control panel after them must arrive. Then a real drag still moves the
# panel by what the pointer moved.
# Usage: panel_click.sh <Q58 executable> <artifacts folder>
set -u
exe=$(readlink -f "$1")
source "$(dirname "$0")/lib/xsession.sh"
source "$(dirname "$0")/lib/panel.sh"

work=$xs_tmp/run
mkdir -p "$work"
cp "$exe" "$work/Q58"

xs_start
xs_spawn env -C "$work" QT_QPA_PLATFORM=xcb SDL_AUDIODRIVER=dummy ./Q58 >"$work/out.log" 2>&1
app=$xs_last_pid
pn_windows
read -r px py _ _ < <(xs_wait_placed "$panel" "$app")
read -r cx cy _ _ < <(xs_wait_placed "$ctl" "$app")
xdotool windowmove "$panel" 100 80
placed() { [[ $(xs_client_geometry "$panel" | cut -d' ' -f1,2) == "100 80" ]]; }
xs_until 10 placed || fail "the panel did not go to 100,80"
px=100 py=80

followed=0
for i in 1 2 3 4 5; do
    # Press and release in one request, with no time between them.
    xdotool mousemove $((px + 20)) $((py + 100)) click 1
    xs_quiet "$app"
    xdotool mousemove $((px + 20 + 40 * i)) $((py + 100 + 30 * i))
    xs_quiet "$app"
    at=$(xs_client_geometry "$panel" | cut -d' ' -f1,2)
    if [[ $at != "$px $py" ]]; then
        followed=$((followed + 1))
        # Let go of it, so the next try starts the same way.
        xdotool click 1
        xs_quiet "$app"
        xdotool windowmove "$panel" "$px" "$py"
        xs_until 10 placed || fail "the panel did not go back to $px,$py"
    fi
done
echo "zero-length clicks that left the panel following the pointer: $followed of 5"
((followed == 0)) || fail "the panel followed the pointer after $followed of 5 clicks"

# The next click is not eaten: ">>" on the control panel widens it.
read -r _ _ w0 _ < <(xs_client_geometry "$ctl")
ctl_wide() { read -r _ _ w _ < <(xs_client_geometry "$ctl"); ((w > w0)); }
xs_click $((cx + 340)) $((cy + 13))
xs_until 10 ctl_wide || fail "the click on \">>\" after the panel clicks did not arrive"

# A drag with the button held still moves the panel by the pointer's way.
xdotool mousemove $((px + 20)) $((py + 100)) mousedown 1
xs_quiet "$app"
for s in 1 2 3 4 5; do
    xdotool mousemove $((px + 20 + 12 * s)) $((py + 100 + 8 * s))
    xs_quiet "$app"
done
xdotool mouseup 1
xs_quiet "$app"
moved() { [[ $(xs_client_geometry "$panel" | cut -d' ' -f1,2) == "$((px + 60)) $((py + 40))" ]]; }
xs_until 10 moved || fail "drag: panel at $(xs_client_geometry "$panel"), expected $((px + 60)),$((py + 40))"
echo "drag: panel moved by 60,40 with the pointer"
echo "OK"
