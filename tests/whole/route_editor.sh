#!/bin/bash
# The route editor on the sample route, then the emulator on what it saved:
# open 12.hy3, rename the first stop "AB" and give it a fare of 888 under
# ticket 1 with the keyboard, save with Ctrl+S, quit; then start the program
# on that folder, key in route 12 section 1 and reset: slot 1 shows 888 and
# the short name stands still in the middle of the stop-name display.
# Usage: route_editor.sh <Q58 executable> <artifacts folder>
set -u
exe=$(readlink -f "$1")
artifacts=$2
mkdir -p "$artifacts"
editor_shot="$artifacts/route_editor_saved.png"
panel_shot="$artifacts/route_editor_panel.png"
# shellcheck source=lib/xsession.sh
source "$(dirname "$0")/lib/xsession.sh"
# shellcheck source=lib/panel.sh
source "$(dirname "$0")/lib/panel.sh"
editor=$(dirname "$exe")/q58-route-editor
tool=$(dirname "$exe")/hy3tool
[[ -x $editor ]] || fail "no q58-route-editor beside $exe"
[[ -x $tool ]] || fail "no hy3tool beside $exe"
samples=$(xs_samples "$exe")

work=$xs_tmp/run
mkdir -p "$work/route"
cp "$samples/12.hy3" "$work/route/12.hy3"
cp "$exe" "$work/Q58"
file=$work/route/12.hy3
"$tool" dump "$file" >"$work/before.csv" || fail "dump of the sample"

xs_start
xs_spawn env QT_QPA_PLATFORM=xcb "$editor" "$file"
ed=$xs_last_pid
win=$(xs_wait_window '^12\.hy3 - 運賃データ編集$') || fail "the editor's window did not show"
xs_quiet "$ed"
keys() {
    timeout 10 xdotool windowactivate --sync "$win" key --clearmodifiers "$@" || fail "keys $*"
    xs_quiet "$ed"
}
typed() {
    timeout 10 xdotool windowactivate --sync "$win" type --delay 40 "$1" || fail "typing $1"
    xs_quiet "$ed"
}

# The stops list, first stop's name: type over it. Then the fare triangle
# on the same row, ticket 1.
keys ctrl+1
typed AB
keys Return
xs_wait_window '^12\.hy3\* - 運賃データ編集$' 10 >/dev/null || fail "the title shows no change after the rename"
keys ctrl+2 ctrl+Home
typed 888
keys Return

saved() { "$tool" dump "$file" 2>/dev/null | sed -n 2p | grep -q '^1,AB,1,888,'; }
keys ctrl+s
xs_until 10 saved || fail "the saved file has not the new name and fare: $("$tool" dump "$file" | sed -n 2p | cut -c1-40)"
xs_wait_window '^12\.hy3 - 運賃データ編集$' 10 >/dev/null || fail "the title still shows a change after saving"
xs_shot "$editor_shot"
keys ctrl+q
xs_wait_exit "$ed" 10 || fail "the editor did not quit after saving"

# Nothing else changed: the other rows and cells are as they were.
"$tool" dump "$file" >"$work/after.csv"
diff <(sed 2d "$work/before.csv") <(sed 2d "$work/after.csv") >/dev/null || fail "rows other than the first changed"
diff <(sed -n 2p "$work/before.csv" | cut -d, -f5-) <(sed -n 2p "$work/after.csv" | cut -d, -f5-) >/dev/null ||
    fail "cells other than the first changed"
out=$("$tool" check "$file" 12 1) || fail "hy3tool check: $out"
[[ $out == "OK section 1 of 25: AB" ]] || fail "hy3tool check says: $out"

# The emulator on the saved route.
xs_spawn env -C "$work/route" QT_QPA_PLATFORM=xcb SDL_AUDIODRIVER=dummy "$work/Q58" >"$work/out.log" 2>&1
app=$xs_last_pid
pn_windows
read -r px py _ _ < <(xs_client_geometry "$panel")
read -r cx cy _ _ < <(xs_client_geometry "$ctl")
at_panel="$px $py" at_ctl="$cx $cy"
keypad_reset "$at_ctl" "${app:-}" 12 1
lamp_lit() { (($(lit_in_slot "$at_panel" "$1" 1) > 150)); }
xs_shot_until "$panel_shot" 3 lamp_lit || fail "no lamp test after the reset (see $panel_shot)"
lamp1=$(lit_in_slot "$at_panel" "$panel_shot" 1)
lamp_over() { (($(lit_in_slot "$at_panel" "$1" 2) * 2 < lamp1 && $(name_marked "$at_panel" "$1") > 100)); }
xs_shot_until "$panel_shot" 8 lamp_over || fail "route 12 did not come up after the reset (see $panel_shot)"
[[ -z $(xs_find_window "^カルノアDez4\$") ]] || fail "the reset reported a failure"

# 888 lights more segments than the 0 of slot 2.
s1=$(lit_in_slot "$at_panel" "$panel_shot" 1)
s2=$(lit_in_slot "$at_panel" "$panel_shot" 2)
echo "slot 1: $s1 lit pixels, slot 2: $s2"
((s1 > s2 + 100)) || fail "slot 1 does not show the new fare (see $panel_shot)"
# The two-letter name fits one cell: it stands in the middle of the display
# (the sample's first name is long and scrolls across all of it).
dots_in() { xs_count "$1" $((px + $2)) $((py + 22)) "$3" 48 "$DOTS" 10; }
name_centred() { (($(dots_in "$1" 165 120) == 0 && $(dots_in "$1" 465 120) == 0 && $(dots_in "$1" 285 180) > 50)); }
name_centred "$panel_shot" || fail "the name is not the short one, centred: dots left $(dots_in "$panel_shot" 165 120), \
middle $(dots_in "$panel_shot" 285 180), right $(dots_in "$panel_shot" 465 120) (see $panel_shot)"
echo "name dots: left $(dots_in "$panel_shot" 165 120), middle $(dots_in "$panel_shot" 285 180), right $(dots_in "$panel_shot" 465 120)"
echo "screenshots: $editor_shot $panel_shot"
echo "OK"
