#!/bin/bash
# The program started for real on a private X server with a window manager:
# the fare panel at the top-left corner, the control panel's outer corner at
# the bottom-right, a screenshot of both, then the quit question answered No
# (still running) and Yes (ended).
# Usage: startup_shot.sh <Q58 executable> <artifacts folder>
set -u
exe=$1
artifacts=$2
mkdir -p "$artifacts"
shot="$artifacts/startup_shot.png"
# shellcheck source=lib/xsession.sh
source "$(dirname "$0")/lib/xsession.sh"
# shellcheck source=lib/panel.sh
source "$(dirname "$0")/lib/panel.sh"

# A copy beside no settings file: the first start.
work=$xs_tmp/run
mkdir -p "$work"
cp "$exe" "$work/Q58"

xs_start

xs_spawn env QT_QPA_PLATFORM=xcb SDL_AUDIODRIVER=dummy "$work/Q58" >"$work/out.log" 2>&1
app=$xs_last_pid

pn_windows
# Start-up moves the windows after showing them.
read -r px py pw ph < <(xs_wait_placed "$panel" "$app")
read -r cx cy cw ch < <(xs_wait_placed "$ctl" "$app")
[[ "$px $py $pw $ph" == "0 0 711 344" ]] || fail "fare panel at $px,$py size ${pw}x$ph"

[[ "$cw $ch" == "353 173" ]] || fail "control panel client ${cw}x$ch"
read -r _ right top bottom < <(xs_frame_extents "$ctl")
read -r sw sh < <(xs_screen_size)
(( cx + cw + right == sw && cy + ch + bottom == sh )) ||
    fail "control panel outer corner at $((cx + cw + right)),$((cy + ch + bottom)), screen ${sw}x$sh"
(( top > 0 )) || fail "control panel has no title bar"
xprop -id "$ctl" _NET_WM_WINDOW_TYPE | grep -q UTILITY || fail "control panel is an ordinary (taskbar) window"

# The panel is drawn: the stop-name display's first-start background
# (0x808080) at its place.
drawn() { [[ $(xs_pixel "$1" 300 45) == "#808080" ]]; }
xs_shot_until "$shot" 20 drawn || fail "fare panel not drawn (pixel $(xs_pixel "$shot" 300 45))"
echo "screenshot: $shot"

# Quit: No keeps the program; Yes ends it.
close_request() { xdotool windowactivate --sync "$ctl" key --clearmodifiers alt+F4; }
box=$(xs_ask "$app" "^カルノアの終了確認\$" close_request) || fail "no quit question"
xs_answer "$app" "$box" Escape || fail "the quit question stays after Escape"
xs_quiet "$app"
kill -0 "$app" 2>/dev/null || fail "answering No ended the program"
[[ -n $(xs_find_window "$CTL_TITLE") ]] || fail "answering No closed the control panel"

box=$(xs_ask "$app" "^カルノアの終了確認\$" close_request) || fail "no quit question the second time"
xs_answer "$app" "$box" Return || fail "the quit question stays after Return"
xs_wait_exit "$app" || fail "answering Yes left the program running"
wait "$app"
status=$?
xs_forget "$app"
(( status == 0 )) || fail "program ended with status $status"
echo "OK"
