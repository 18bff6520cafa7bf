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
full_shot="$artifacts/scale_full_screen.png"
# shellcheck source=lib/xsession.sh
source "$(dirname "$0")/lib/xsession.sh"
# shellcheck source=lib/panel.sh
source "$(dirname "$0")/lib/panel.sh"
xs_require compare

samples=$(xs_samples "$exe") || exit 1

# A first start (no settings file) with the scale already chosen.
work=$xs_tmp/run
mkdir -p "$work"
cp "$exe" "$work/Q58"
printf '[Panel]\nScale=3\n' >"$work/Q58.ini"

xs_start 3840x2160x24
xs_spawn env -C "$samples" QT_QPA_PLATFORM=xcb SDL_AUDIODRIVER=dummy "$work/Q58" >"$work/out.log" 2>&1
app=$xs_last_pid

pn_windows
# Start-up moves the windows after showing them.
read -r px py pw ph < <(xs_wait_placed "$panel" "$app")
read -r cx cy _ _ < <(xs_wait_placed "$ctl" "$app")
at_ctl="$cx $cy"
echo "panel at $px,$py, ${pw}x$ph"
[[ "${pw}x$ph" == 2133x1032 ]] || fail "panel is ${pw}x$ph, not 3 x 711x344"

# Keys of the control panel (not scaled), each handled before the next.
press() { ctl_click "$at_ctl" "$@" && xs_quiet "$app"; }

# Lit pixels of fare slot s at scale k, the panel's client area at x, y of
# the screenshot.
lit_at_scale() { # shot s k x y
    local k=$3 x y w h
    read -r x y w h < <(slot_box "$2")
    xs_count "$1" $(($4 + x * k)) $(($5 + y * k)) $((w * k)) $((h * k)) "$LIT"
}

# The keypad, route 1 2, section 1, reset; after the lamp test three stops
# forward, so that the slots carry fares.
press lists 2
key_in press 12 1
ctl_click "$at_ctl" reset
# Row 1's fares are all 0 and show blank, so slot 1 lit is the lamp test.
lamp_on() { (($(lit_at_scale "$1" 1 3 "$px" "$py") > 0)); }
lamp_off() { (($(lit_at_scale "$1" 1 3 "$px" "$py") == 0)); }
xs_shot_until "$shot" 6 lamp_on || fail "no lamp test within 6 s of the reset"
xs_shot_until "$shot" 20 lamp_off || fail "slot 1 still lit 20 s after the lamp test was seen"
xs_quiet "$app"
for _ in 1 2 3; do press forward; done
# Rows 2 and 3 have fewer fares: slot 3 lit means the third step is in.
row4() { (($(lit_at_scale "$1" 3 3 "$px" "$py") > 0)); }
xs_shot_until "$shot" 20 row4 || fail "slot 3 not lit within 20 s of three steps"
xs_quiet "$app"
xs_shot "$shot"
convert "$shot" -crop "${pw}x$ph+$px+$py" +repage "$panel_png" || fail "crop"

# Sharp: sampling one pixel of each 3x3 block and blowing it up again gives
# the same picture, pixel for pixel.
convert "$panel_png" -sample 711x344 -sample 2133x1032 "$work/blocks.png"
blurred=$(compare -metric AE "$panel_png" "$work/blocks.png" null: 2>&1)
echo "pixels unlike their 3x3 block: $blurred"
[[ $blurred == 0 ]] || fail "the 3x panel is not made of 3x3 blocks ($blurred pixels differ)"

# Slot 1 (48,129 at 1x, 57x29) shows the fare of row 4 in lit segments.
lit=$(lit_at_scale "$panel_png" 1 3 0 0)
echo "slot 1: $lit lit pixels"
((lit > 9 * 50 && lit % 9 == 0)) || fail "slot 1 at 3x: $lit lit pixels"
# The stop-name window (165,24 at 1x, 420x48) carries the name in dots.
name=$(xs_colours "$panel_png" 495 72 1260 144)
echo "stop-name window: $name colours"
((name >= 2)) || fail "nothing on the stop-name window"

# The panel's own popup menu: a visible window of the program that is
# neither of its two windows.
find_menu() {
    xdotool search --onlyvisible --class "Q58" 2>/dev/null | while read -r id; do
        [[ $id != "$panel" && $id != "$ctl" ]] && echo "$id"
    done | head -1
}
menu_shown() { [[ -n $(find_menu) ]]; }
geometry_is() { # "x,y wxh"
    local x y w h
    read -r x y w h < <(xs_client_geometry "$panel")
    [[ "$x,$y ${w}x$h" == "$1" ]]
}

# The panel's menu on its background: back to 1x, and the file keeps it.
xs_click $((px + 30)) $((py + 900)) 1 3
xs_until 20 menu_shown || fail "no menu on a right-click on the panel background"
# The menu takes keys once it has finished showing.
xs_quiet "$app"
xdotool key --clearmodifiers Down Return
scale_kept() { geometry_is "$px,$py 711x344" && grep -q '^Scale=1' "$work/Q58.ini"; }
xs_until 20 scale_kept
read -r _ _ pw ph < <(xs_client_geometry "$panel")
[[ "${pw}x$ph" == 711x344 ]] || fail "after choosing 1x the panel is ${pw}x$ph"
grep -q '^Scale=1' "$work/Q58.ini" || fail "the chosen scale is not kept: $(cat "$work/Q58.ini")"

# Full screen on the one screen: 5x (3555x1720) centred on black; Escape
# brings back the 1x window where it was. Slot 1 holds 25 pixels for each
# lit pixel at 1x once the 5x picture is on the screen.
xs_click $((px + 10)) $((py + 300)) 1 3
xs_until 20 menu_shown || fail "no menu on the second right-click on the panel background"
xs_quiet "$app"
xdotool key --clearmodifiers Down Down Down Down Return
xs_until 20 geometry_is "0,0 3840x2160"
read -r fx fy fw fh < <(xs_client_geometry "$panel")
[[ "$fx,$fy ${fw}x$fh" == "0,0 3840x2160" ]] || fail "full screen window at $fx,$fy ${fw}x$fh"
full_drawn() { (($(lit_at_scale "$1" 1 5 142 220) == lit / 9 * 25)); }
xs_shot_until "$full_shot" 20 full_drawn ||
    fail "full screen slot 1: $(lit_at_scale "$full_shot" 1 5 142 220) lit pixels, not $((lit / 9 * 25))"
convert "$full_shot" -crop 3555x1720+142+220 +repage "$work/full.png"
convert "$work/full.png" -sample 711x344 -sample 3555x1720 "$work/full_blocks.png"
blurred=$(compare -metric AE "$work/full.png" "$work/full_blocks.png" null: 2>&1)
echo "full screen: pixels unlike their 5x5 block: $blurred"
[[ $blurred == 0 ]] || fail "the full-screen panel is not made of 5x5 blocks ($blurred pixels differ)"
black=$(xs_count "$full_shot" 0 0 142 2160 "#000000")
((black == 142 * 2160)) || fail "the left margin is not black ($black black pixels)"
xs_quiet "$app"
xdotool key --clearmodifiers Escape
xs_until 20 geometry_is "$px,$py 711x344"
read -r ex ey pw ph < <(xs_client_geometry "$panel")
[[ "$ex,$ey ${pw}x$ph" == "$px,$py 711x344" ]] || fail "after Escape the panel is at $ex,$ey ${pw}x$ph"
echo "screenshots: $shot $panel_png $full_shot"
echo "OK"
