#!/bin/bash
# A route made from the sample timetable feed, running on the panel: import
# trip R10_0_0800 as route 10 with hy3tool, start the program in that
# folder, key in route 10 section 1, reset, then press the tape's "送り"
# four times: the first announcement leaves the fares, each next one steps
# them, so the panel ends on the fourth stop (緑町3丁目: 210, 210, 180).
# Usage: gtfs_route.sh <Q58 executable> <artifacts folder>
set -u
exe=$(readlink -f "$1")
artifacts=$2
mkdir -p "$artifacts"
reset_shot="$artifacts/gtfs_after_reset.png"
tape_shot="$artifacts/gtfs_after_tape.png"
# shellcheck source=lib/xsession.sh
source "$(dirname "$0")/lib/xsession.sh"
# shellcheck source=lib/panel.sh
source "$(dirname "$0")/lib/panel.sh"
tool=$(dirname "$exe")/hy3tool
feed=$(readlink -f "$(dirname "$0")/../../samples/gtfs")
[[ -x $tool ]] || fail "no hy3tool beside $exe"

# A fresh folder holding only the imported route; the first start reads its
# data from the current folder.
work=$xs_tmp/run
mkdir -p "$work/route"
cp "$exe" "$work/Q58"
"$tool" gtfs import "$feed" --trip R10_0_0800 --route 10 --out "$work/route" || fail "import"
[[ -f $work/route/10.hy3 && -f $work/route/10tp.csv ]] || fail "import did not write both files"

xs_start
xs_spawn env -C "$work/route" QT_QPA_PLATFORM=xcb SDL_AUDIODRIVER=dummy "$work/Q58" >"$work/out.log" 2>&1
app=$xs_last_pid
pn_windows
read -r px py _ _ < <(xs_client_geometry "$panel")
read -r cx cy _ _ < <(xs_client_geometry "$ctl")
at_panel="$px $py" at_ctl="$cx $cy"
press() { ctl_click "$at_ctl" "$1"; xs_quiet "$app"; }

# The keypad: "系統" 1 0, "区間" 1, then reset.
keypad_reset "$at_ctl" "${app:-}" 10 1

# The lamp test lights every segment, then the first stop shows with no
# fares (a 0 in every slot).
lamp_lit() { (($(lit_in_slot "$at_panel" "$1" 1) > 150)); }
xs_shot_until "$reset_shot" 3 lamp_lit || fail "no lamp test after the reset (see $reset_shot)"
lamp1=$(lit_in_slot "$at_panel" "$reset_shot" 1)
lamp_over() { (($(lit_in_slot "$at_panel" "$1" 1) * 2 < lamp1 && $(name_marked "$at_panel" "$1") > 100)); }
xs_shot_until "$reset_shot" 8 lamp_over || fail "route 10 did not come up after the reset (see $reset_shot)"
[[ -z $(xs_find_window "^カルノアDez4\$") ]] || fail "the reset reported a failure"
zero1=$(lit_in_slot "$at_panel" "$reset_shot" 1)

# The tape: "送り" four times; speech takes its time, so wait for the
# fourth stop's fares rather than for the clicks.
for _ in 1 2 3 4; do press tape_next; done
row4() { (($(lit_in_slot "$at_panel" "$1" 3) > zero1 + 50 && $(lit_in_slot "$at_panel" "$1" 4) == zero1)); }
xs_shot_until "$tape_shot" 20 row4 || {
    echo "program output:" >&2; cat "$work/out.log" >&2
    fail "the tape did not step to the fourth stop: slot 3 $(lit_in_slot "$at_panel" "$tape_shot" 3) lit pixels (see $tape_shot)"
}
for s in 1 2 3; do
    n=$(lit_in_slot "$at_panel" "$tape_shot" "$s")
    echo "stop 4: slot $s has $n lit pixels"
    ((n > zero1 + 50)) || fail "slot $s after four announcements: $n lit pixels"
done
echo "screenshots: $reset_shot $tape_shot"
echo "OK"
