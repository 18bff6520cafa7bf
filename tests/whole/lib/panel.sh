# shellcheck shell=bash
# The program's two windows as the whole-program scripts look at them, at
# 1x: the fare slots and the stop-name display of the fare panel, the keys
# of the control panel. Source it after xsession.sh. Points are relative to
# a window's client area; the functions take that area's place, AT ("x y"),
# as their first argument.
#
#   PANEL_TITLE CTL_TITLE       the windows' names, as xs_wait_window patterns
#   LIT DOTS                    colours: a lit fare segment, the stop-name dots at first start
#   pn_windows                  until both windows show; sets panel and ctl to their ids
#   slot_box S                  "x y w h" of fare slot S (1..40)
#   lit_in_slot AT SHOT S       lit pixels of slot S
#   lit_slots AT SHOT           the lit slots as a list like "1 2 3"
#   name_marked AT SHOT         pixels of the stop-name display unlike its top-left pixel
#   ctl_key KEY                 "x y" of a control panel key: the keypad's 0..9, route ("系統"),
#                               section ("区間") and reset; forward ("データ送り"), tape_next (the
#                               tape's "送り"), lists (the digit lists' bare background)
#   ctl_click AT KEY [COUNT]    click the key (COUNT clicks)
#   key_in PRESS ROUTE SECTION  "系統", ROUTE's digits, "区間", SECTION's digits, each as PRESS KEY
#   keypad_reset AT APP ROUTE SECTION   the keypad brought forward, ROUTE and SECTION keyed in,
#                               reset, each press handled before the next (APP: the program's pid,
#                               or empty for one the script cannot watch)

readonly PANEL_TITLE="^カルノアプログラム - 型番:Q58\$"
readonly CTL_TITLE="^集中操作盤\$"
readonly LIT="#F8D272"  # a lit segment (0x72D2F8)
# shellcheck disable=SC2034 # for the scripts that source this
readonly DOTS="#FFFF00" # the stop-name dots at first start (0x00FFFF)

# shellcheck disable=SC2034 # panel and ctl are the sourcing script's
pn_windows() {
    panel=$(xs_wait_window "$PANEL_TITLE") || fail "fare panel window not shown"
    ctl=$(xs_wait_window "$CTL_TITLE") || fail "control panel window not shown"
}

slot_box() {
    local s=$1
    local xs=(48 112 177 241 306 370 434 499 563 628) ys=(129 182 235 288)
    echo "${xs[(s - 1) % 10]} ${ys[(s - 1) / 10]} 57 29"
}

lit_in_slot() {
    local px py x y w h
    read -r px py <<<"$1"
    read -r x y w h < <(slot_box "$3")
    xs_count "$2" $((px + x)) $((py + y)) "$w" "$h" "$LIT"
}

lit_slots() {
    local s on=()
    for s in $(seq 40); do (($(lit_in_slot "$1" "$2" "$s") > 0)) && on+=("$s"); done
    echo "${on[*]}"
}

name_marked() {
    local px py x y
    read -r px py <<<"$1"
    x=$((px + 165)) y=$((py + 22))
    echo $((420 * 48 - $(xs_count "$2" "$x" "$y" 420 48 "$(xs_pixel "$2" "$x" "$y")")))
}

ctl_key() {
    local digits=("39 130" "39 102" "71 102" "103 102" "39 74" "71 74" "103 74" "39 47" "71 47" "103 47")
    case $1 in
        [0-9]) echo "${digits[$1]}" ;;
        route) echo "71 130" ;;
        section) echo "103 130" ;;
        reset) echo "70 156" ;;
        forward) echo "205 58" ;;
        tape_next) echo "202 122" ;;
        lists) echo "62 136" ;;
        *) fail "no control panel key '$1'" ;;
    esac
}

ctl_click() {
    local cx cy x y
    read -r cx cy <<<"$1"
    read -r x y < <(ctl_key "$2")
    [[ -n $x ]] || fail "no control panel key '$2'"
    xs_click $((cx + x)) $((cy + y)) "${3:-1}"
}

key_in() {
    local press=$1 route=$2 section=$3 i
    "$press" route
    for ((i = 0; i < ${#route}; i++)); do "$press" "${route:i:1}"; done
    "$press" section
    for ((i = 0; i < ${#section}; i++)); do "$press" "${section:i:1}"; done
}

# Each press is handled before the next is sent: input that piles up while
# the program is busy is dropped at the end of a command.
# Reads keypad_reset's own place and program.
_pn_press_apart() { ctl_click "$_pn_at" "$1"; xs_quiet ${_pn_app:+"$_pn_app"}; }
keypad_reset() {
    local _pn_at=$1 _pn_app=$2
    ctl_click "$_pn_at" lists 2
    xs_quiet ${_pn_app:+"$_pn_app"}
    key_in _pn_press_apart "$3" "$4"
    ctl_click "$_pn_at" reset
}
