#!/bin/bash
# The announcement tape steps the whole panel, through real clicks and keys
# on the sample settings and route 12 with its announcement file: each
# "送り" (Space) that steps the fares also shows that stop's name, and the
# names shown over the fares of a stop are the ones the data keys show over
# the same fares. Screenshots of every stage stay in the artifacts folder.
# Usage: tape_names.sh <Q58 executable> <artifacts folder>
set -u
if [[ -z ${Q58_TAPE_LIMITED:-} ]]; then
    Q58_TAPE_LIMITED=1 exec timeout -k 5 120 bash "$0" "$@"
fi
exe=$(readlink -f "$1")
artifacts=$2
mkdir -p "$artifacts"
# shellcheck source=lib/xsession.sh
source "$(dirname "$0")/lib/xsession.sh"
xs_require timeout compare

samples=$(xs_samples "$exe") || exit 1
for f in Q58.sample.in4 12.hy3 12tp.csv; do
    [[ -f $samples/$f ]] || fail "no $f in $samples"
done
# The sample settings point every folder at the samples, by absolute paths.
work=$xs_tmp/tape
mkdir -p "$work"
cp "$exe" "$work/Q58"
cp "$samples/Q58.sample.in4" "$work/Q58.in4"

shot() { # name -> path of a fresh screenshot in the artifacts folder
    local f="$artifacts/tape_$1.png"
    xs_shot "$f"
    echo "$f"
}

# Fare slot s (1..40), relative to the panel's client area.
slot_box() {
    local s=$1
    local xs=(48 112 177 241 306 370 434 499 563 628) ys=(129 182 235 288)
    echo "${xs[(s - 1) % 10]} ${ys[(s - 1) / 10]} 57 29"
}
readonly LIT="#F8D272"  # a lit segment (0x72D2F8)
readonly DOTS="#FFC080" # the sample's amber name dots (0x80C0FF)
readonly NAME_X=159 NAME_Y=18

lit_in_slot() { # shot s -> lit pixels of slot s
    read -r x y w h < <(slot_box "$2")
    xs_count "$1" $((px + x)) $((py + y)) "$w" "$h" "$LIT"
}
lit_slots() { # shot -> the lit slots as a list like "1 2 3"
    local s out=()
    for s in $(seq 40); do (($(lit_in_slot "$1" "$s") > 0)) && out+=("$s"); done
    echo "${out[*]}"
}
name_dots() { xs_count "$1" $((px + NAME_X)) $((py + NAME_Y)) 432 56 "$DOTS" 10; }
name_crop() { # shot out
    convert "$1" -crop "432x56+$((px + NAME_X))+$((py + NAME_Y))" +repage "$2"
}
same_image() { [[ $(compare -metric AE "$1" "$2" null: 2>&1) == 0 ]]; }

ctl_painted() { (($(xs_colours "$1" "$cx" "$cy" "$cw" "$ch") > 8)); }
slot_lit() { (($(lit_in_slot "$2" "$1") > 0)); }
slot_dark() { (($(lit_in_slot "$2" "$1") == 0)); }
slots_are() { [[ $(lit_slots "$2") == "$1" ]]; }
# Stop r's fares, and over them a name other than the one shown before.
stop_shown() { # slots previous-name shot
    slots_are "$1" "$3" || return 1
    name_crop "$3" "$xs_tmp/name_now.png"
    (($(name_dots "$3") > 0)) && ! same_image "$xs_tmp/name_now.png" "$2"
}

click_ctl() { xdotool mousemove --window "$ctl" "$1" "$2" click 1; }
key() {
    case $1 in
        route) click_ctl 71 130 ;;
        section) click_ctl 103 130 ;;
        reset) click_ctl 70 156 ;;
        back) click_ctl 163 58 ;;
        tapeBack) click_ctl 163 135 ;;
        tapeNext) xdotool windowactivate --sync "$ctl" key space ;;
        1) click_ctl 39 102 ;;
        2) click_ctl 71 102 ;;
    esac
}

# Route 12's fares: stop r has fares in slots 1 .. r - 1.
slots_of() { seq -s ' ' $(($1 - 1)); }

xs_start
xs_spawn env -C "$samples" QT_QPA_PLATFORM=xcb SDL_AUDIODRIVER=dummy "$work/Q58" >>"$work/out.log" 2>&1
app=$xs_last_pid
panel=$(xs_wait_window "^カルノアプログラム - 型番:Q58\$") || fail "fare panel window not shown"
ctl=$(xs_wait_window "^集中操作盤\$") || fail "control panel window not shown"
at=$(xs_wait_placed "$panel" "$app") || fail "fare panel not placed"
read -r px py _ _ <<<"$at"
at=$(xs_wait_placed "$ctl" "$app") || fail "control panel not placed"
read -r cx cy cw ch <<<"$at"
xs_shot_until "$xs_tmp/start.png" 10 ctl_painted || fail "control panel not painted"

# ---- The keypad, route 12 section 1, reset: after the lamp test stop 1,
# whose fares are all 0 and shown blank.
xdotool mousemove --window "$ctl" 68 136 click --repeat 2 --delay 120 1
for k in route 1 2 section 1 reset; do key "$k"; done
xs_shot_until "$artifacts/tape_1_lamp_test.png" 15 slot_lit 40 || fail "no lamp test after the reset"
xs_shot_until "$artifacts/tape_2_first_stop.png" 15 slot_dark 40 || fail "the lamp test did not end"

# The sample's first announcement does not step the data, and "戻し" on the
# first one puts the tape on it without a sound: every "送り" from here
# steps one stop, after the chime that comes before each announcement.
key tapeBack
xs_quiet "$app" || fail "the program did not go quiet after 戻し"
name_crop "$artifacts/tape_2_first_stop.png" "$xs_tmp/name1.png"

previous=$xs_tmp/name1.png
for r in 2 3 4; do
    key tapeNext
    f="$artifacts/tape_3_stop$r.png"
    if ! xs_shot_until "$f" 15 stop_shown "$(slots_of "$r")" "$previous"; then
        fail "送り to stop $r: lit slots '$(lit_slots "$f")' (stop $r is '$(slots_of "$r")'), $(name_dots "$f") name dots, name$(
            same_image "$xs_tmp/name_now.png" "$previous" && echo " unchanged from the stop before")"
    fi
    name_crop "$f" "$xs_tmp/name$r.png"
    previous=$xs_tmp/name$r.png
    echo "送り: stop $r's fares in slots '$(slots_of "$r")' under a name of its own ($(name_dots "$f") dots)"
done

# ---- The data keys back over the same stops show the same names.
for r in 3 2; do
    key back
    f="$artifacts/tape_4_back$r.png"
    xs_shot_until "$f" 15 slots_are "$(slots_of "$r")" || fail "データ戻し to stop $r: lit slots '$(lit_slots "$f")'"
    name_crop "$f" "$xs_tmp/back$r.png"
    same_image "$xs_tmp/back$r.png" "$xs_tmp/name$r.png" ||
        fail "stop $r: the name shown with the tape differs from the one データ戻し shows over the same fares"
done
echo "データ戻し: stops 3 and 2 show the names the tape showed over their fares"
echo "OK"
