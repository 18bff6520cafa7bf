#!/bin/bash
# The fare panel at 3x on a 3840x2160 screen, driven by mouse on a private X
# server: the scale comes from the file beside the settings, route 12
# section 1 is keyed in and reset, three stops forward; the panel is cut
# out of a screenshot and must be sharp: every 3x3 block of it one colour,
# with lit segments and dots on it. Then the panel's menu takes it back to
# 1x and the file keeps that.
# Usage: scale_shot.sh <Q58 executable> <artifacts folder>
set -u
exe=$(readlink -f "$1")
artifacts=$2
mkdir -p "$artifacts"
shot="$artifacts/scale_3x_screen.png"
panel_png="$artifacts/scale_3x_panel.png"

for tool in Xvfb openbox import xdotool xwininfo xdpyinfo convert compare; do
    command -v "$tool" >/dev/null || { echo "missing tool: $tool" >&2; exit 1; }
done

fail() { echo "FAIL: $*" >&2; exit 1; }

samples=""
for d in "$(dirname "$exe")/samples" "$(dirname "$exe")/../samples"; do
    [[ -f $d/12.hy3 ]] && { samples=$(readlink -f "$d"); break; }
done
[[ -n $samples ]] || fail "no samples/12.hy3 beside $exe"

work=$(mktemp -d)
pids=()
cleanup() {
    local i
    for ((i = ${#pids[@]} - 1; i >= 0; i--)); do kill "${pids[i]}" 2>/dev/null; done
    wait 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

# A first start (no settings file) with the scale already chosen.
cp "$exe" "$work/Q58"
printf '[Panel]\nScale=3\n' >"$work/Q58.ini"

for d in $(seq 70 99); do [[ -e /tmp/.X11-unix/X$d || -e /tmp/.X$d-lock ]] || break; done
Xvfb ":$d" -screen 0 3840x2160x24 -nolisten tcp >/dev/null 2>&1 & pids+=($!)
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
geometry() { # id -> "x y w h" of the client area
    xwininfo -id "$1" | awk '/Absolute upper-left X/{x=$NF} /Absolute upper-left Y/{y=$NF}
        /^  Width/{w=$NF} /^  Height/{h=$NF} END{print x, y, w, h}'
}

panel=$(wait_window "^カルノアプログラム - 型番:Q58\$") || fail "fare panel window not shown"
ctl=$(wait_window "^集中操作盤\$") || fail "control panel window not shown"
sleep 1
read -r px py pw ph < <(geometry "$panel")
read -r cx cy _ _ < <(geometry "$ctl")
echo "panel at $px,$py, ${pw}x$ph"
[[ "${pw}x$ph" == 2133x1032 ]] || fail "panel is ${pw}x$ph, not 3 x 711x344"

click() { xdotool mousemove --sync $((cx + $1)) $((cy + $2)) click 1; sleep 0.15; }
double_click() { xdotool mousemove --sync $((cx + $1)) $((cy + $2)) click --repeat 2 --delay 60 1; sleep 0.3; }

# The keypad, route 1 2, section 1, reset; after the lamp test three stops
# forward, so that the slots carry fares.
double_click 62 136
click 71 130
click 39 102
click 71 102
click 103 130
click 39 102
click 70 156
sleep 4.5
for _ in 1 2 3; do click 205 58; sleep 0.5; done
sleep 1
import -window root "$shot" || fail "screenshot"
convert "$shot" -crop "${pw}x$ph+$px+$py" +repage "$panel_png" || fail "crop"

# Sharp: sampling one pixel of each 3x3 block and blowing it up again gives
# the same picture, pixel for pixel.
convert "$panel_png" -sample 711x344 -sample 2133x1032 "$work/blocks.png"
blurred=$(compare -metric AE "$panel_png" "$work/blocks.png" null: 2>&1)
echo "pixels unlike their 3x3 block: $blurred"
[[ $blurred == 0 ]] || fail "the 3x panel is not made of 3x3 blocks ($blurred pixels differ)"

count_colour() { # file x y w h #RRGGBB
    convert "$1" -crop "$4x$5+$2+$3" +repage -alpha off -fill black +opaque "$6" -fill white -opaque "$6" \
        -format '%[fx:round(mean*w*h)]' info:
}
colours() { # file x y w h -> number of distinct colours
    convert "$1" -crop "$4x$5+$2+$3" +repage -alpha off -unique-colors -format '%w' info:
}
# Slot 1 (48,129 at 1x, 57x29) shows the fare of row 4 in lit segments.
lit=$(count_colour "$panel_png" 144 387 171 87 "#F8D272")
echo "slot 1: $lit lit pixels"
((lit > 9 * 50 && lit % 9 == 0)) || fail "slot 1 at 3x: $lit lit pixels"
# The stop-name window (165,24 at 1x, 420x48) carries the name in dots.
name=$(colours "$panel_png" 495 72 1260 144)
echo "stop-name window: $name colours"
((name >= 2)) || fail "nothing on the stop-name window"

# The panel's menu on its background: back to 1x, and the file keeps it.
xdotool mousemove --sync $((px + 30)) $((py + 900)) click 3
sleep 0.5
menu=$(xdotool search --onlyvisible --class "Q58" 2>/dev/null | while read -r id; do
    [[ $id != "$panel" && $id != "$ctl" ]] && echo "$id"; done | head -1)
[[ -n $menu ]] || fail "no menu on a right-click on the panel background"
xdotool key --clearmodifiers Down Return
sleep 1
read -r _ _ pw ph < <(geometry "$panel")
[[ "${pw}x$ph" == 711x344 ]] || fail "after choosing 1x the panel is ${pw}x$ph"
grep -q '^Scale=1' "$work/Q58.ini" || fail "the chosen scale is not kept: $(cat "$work/Q58.ini")"

# Full screen on the one screen: 5x (3555x1720) centred on black; Escape
# brings back the 1x window where it was.
full_shot="$artifacts/scale_full_screen.png"
xdotool mousemove --sync $((px + 10)) $((py + 300)) click 3
sleep 0.5
xdotool key --clearmodifiers Down Down Down Down Return
sleep 1.5
read -r fx fy fw fh < <(geometry "$panel")
[[ "$fx,$fy ${fw}x$fh" == "0,0 3840x2160" ]] || fail "full screen window at $fx,$fy ${fw}x$fh"
import -window root "$full_shot" || fail "screenshot"
convert "$full_shot" -crop 3555x1720+142+220 +repage "$work/full.png"
convert "$work/full.png" -sample 711x344 -sample 3555x1720 "$work/full_blocks.png"
blurred=$(compare -metric AE "$work/full.png" "$work/full_blocks.png" null: 2>&1)
echo "full screen: pixels unlike their 5x5 block: $blurred"
[[ $blurred == 0 ]] || fail "the full-screen panel is not made of 5x5 blocks ($blurred pixels differ)"
black=$(count_colour "$full_shot" 0 0 142 2160 "#000000")
((black == 142 * 2160)) || fail "the left margin is not black ($black black pixels)"
xdotool key --clearmodifiers Escape
sleep 1
read -r ex ey pw ph < <(geometry "$panel")
[[ "$ex,$ey ${pw}x$ph" == "$px,$py 711x344" ]] || fail "after Escape the panel is at $ex,$ey ${pw}x$ph"
echo "screenshots: $shot $panel_png $full_shot"
echo "OK"
