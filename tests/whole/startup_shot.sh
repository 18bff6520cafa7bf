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

for tool in Xvfb openbox import xdotool xwininfo xprop xdpyinfo convert; do
    command -v "$tool" >/dev/null || { echo "missing tool: $tool" >&2; exit 1; }
done

work=$(mktemp -d)
pids=()
cleanup() {
    for p in "${pids[@]}"; do kill "$p" 2>/dev/null; done
    wait 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }

# A copy beside no settings file: the first start.
cp "$exe" "$work/Q58"

for d in $(seq 70 99); do [[ -e /tmp/.X11-unix/X$d || -e /tmp/.X$d-lock ]] || break; done
Xvfb ":$d" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 & pids+=($!)
export DISPLAY=":$d"
for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
xdpyinfo >/dev/null 2>&1 || fail "no X server on $DISPLAY"
openbox >/dev/null 2>&1 & pids+=($!)
sleep 0.5

QT_QPA_PLATFORM=xcb SDL_AUDIODRIVER=dummy "$work/Q58" >"$work/out.log" 2>&1 &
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

panel=$(wait_window "^カルノアプログラム - 型番:Q58\$") || fail "fare panel window not shown"
ctl=$(wait_window "^集中操作盤\$") || fail "control panel window not shown"
sleep 1
import -window root "$shot" || fail "screenshot"
echo "screenshot: $shot"

geometry() { # id -> "x y w h" of the client area
    xwininfo -id "$1" | awk '/Absolute upper-left X/{x=$NF} /Absolute upper-left Y/{y=$NF}
        /^  Width/{w=$NF} /^  Height/{h=$NF} END{print x, y, w, h}'
}

read -r px py pw ph < <(geometry "$panel")
[[ "$px $py $pw $ph" == "0 0 711 344" ]] || fail "fare panel at $px,$py size ${pw}x$ph"

read -r cx cy cw ch < <(geometry "$ctl")
[[ "$cw $ch" == "353 173" ]] || fail "control panel client ${cw}x$ch"
extents=$(xprop -id "$ctl" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,//g')
read -r left right top bottom <<<"$extents"
read -r sw sh < <(xdpyinfo | awk '/dimensions:/{split($2, a, "x"); print a[1], a[2]}')
(( cx + cw + right == sw && cy + ch + bottom == sh )) ||
    fail "control panel outer corner at $((cx + cw + right)),$((cy + ch + bottom)), screen ${sw}x$sh"
(( top > 0 )) || fail "control panel has no title bar"
xprop -id "$ctl" _NET_WM_WINDOW_TYPE | grep -q UTILITY || fail "control panel is an ordinary (taskbar) window"

# The panel is drawn: the name display window's grey at its place.
pixel=$(convert "$shot" -format '%[pixel:p{300,45}]' info:)
[[ $pixel == "srgb(64,64,64)" || $pixel == "gray(64)" || $pixel == "grey25" ]] ||
    fail "fare panel not drawn (pixel $pixel)"

# Quit: No keeps the program; Yes ends it.
ask_quit() {
    xdotool windowactivate --sync "$ctl" key --clearmodifiers alt+F4
    wait_window "^カルノアの終了確認\$"
}
box=$(ask_quit) || fail "no quit question"
xdotool windowactivate --sync "$box" key Escape
sleep 1
kill -0 "$app" 2>/dev/null || fail "answering No ended the program"
[[ -n $(find_window "^集中操作盤\$") ]] || fail "answering No closed the control panel"

box=$(ask_quit) || fail "no quit question the second time"
xdotool windowactivate --sync "$box" key Return
for _ in $(seq 50); do kill -0 "$app" 2>/dev/null || break; sleep 0.1; done
kill -0 "$app" 2>/dev/null && fail "answering Yes left the program running"
wait "$app"
status=$?
(( status == 0 )) || fail "program ended with status $status"
echo "OK"
