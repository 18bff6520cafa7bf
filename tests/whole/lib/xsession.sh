# shellcheck shell=bash
# Helpers for whole-program scripts: a private X server with a window
# manager (so windows get real frames and close requests), finding windows,
# their places, screenshots and pixel counts. Source it, then call
# xs_start. Everything started through xs_spawn is ended on exit.
#
#   xs_require TOOL...          exit 1 when a tool is missing
#   xs_start [WxHxD]            Xvfb + openbox; exports DISPLAY (default 1280x1024x24)
#   xs_samples EXE              the sample data folder beside the program, or fail
#   xs_spawn CMD...             start in the background, remember its pid (in $xs_last_pid)
#   xs_wait_window REGEX [S]    id of the first visible window whose name matches, within S seconds (30)
#   xs_wait_gone REGEX [S]      until no visible window's name matches, within S seconds (30)
#   xs_quiet [PID...] [-t S]    until the X server, the window manager and these processes have
#                               all been waiting (none running) a few samples in a row: every
#                               input sent so far has been handled (1 after S seconds, default 30)
#   xs_wait_placed ID [PID]     until the window's place has stopped changing (and PID, its
#                               program, is quiet); prints "x y w h"
#   xs_ask PID REGEX CMD...     runs CMD (a request that brings up a window named REGEX, e.g. a
#                               close request) and prints that window's id; sends it again
#                               when the program has gone quiet and nothing came (3 tries)
#   xs_answer PID ID KEY        presses KEY in window ID until it has gone (3 tries)
#   xs_find_window REGEX        id or nothing
#   xs_click X Y [COUNT] [BTN]  click at a screen point (COUNT clicks 60 ms apart)
#   xs_wait_exit PID [SECONDS]  until the process has ended (default 20 s)
#   xs_until SECONDS CMD...     run CMD every 0.1 s until it succeeds; 1 after SECONDS
#   xs_shot_until FILE SECONDS CMD...   screenshots to FILE until CMD FILE succeeds
#   xs_client_geometry ID       "x y w h" of the client area, absolute
#   xs_frame_extents ID         "left right top bottom" of the frame
#   xs_screen_size              "w h"
#   xs_shot FILE                screenshot of the whole screen
#   xs_count FILE X Y W H RGB [FUZZ%]   pixels of colour RGB (#RRGGBB) in a box
#   xs_pixel FILE X Y           the colour at a point as #RRGGBB
#   xs_colours FILE X Y W H     number of distinct colours in a box
#   fail MESSAGE                print FAIL and exit 1
set -u

xs_pids=()
xs_server_pid=""
xs_wm_pid=""
xs_tmp=$(mktemp -d)

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

xs_cleanup() {
    local i p
    # One at a time, newest first: the program goes before its window manager
    # and server. A program that ignores TERM is killed after two seconds.
    for ((i = ${#xs_pids[@]} - 1; i >= 0; i--)); do
        p=${xs_pids[i]}
        kill "$p" 2>/dev/null || continue
        for _ in $(seq 20); do kill -0 "$p" 2>/dev/null || break; sleep 0.1; done
        kill -9 "$p" 2>/dev/null && echo "note: pid $p ignored TERM, killed" >&2
        wait "$p" 2>/dev/null
    done
    xs_pids=()
    rm -rf "$xs_tmp"
}
trap xs_cleanup EXIT
trap 'echo "FAIL: stopped by signal" >&2; exit 124' TERM INT

xs_require() {
    local tool
    for tool in "$@"; do
        command -v "$tool" >/dev/null || { echo "missing tool: $tool" >&2; exit 1; }
    done
}

xs_spawn() {
    "$@" &
    xs_last_pid=$!
    xs_pids+=("$xs_last_pid")
}

# Forgets a pid the script has waited for itself.
xs_forget() {
    local keep=() p
    for p in "${xs_pids[@]}"; do [[ $p == "$1" ]] || keep+=("$p"); done
    xs_pids=("${keep[@]}")
}

xs_start() {
    local screen=${1:-1280x1024x24} named=$xs_tmp/display d
    xs_require Xvfb openbox xdotool xwininfo xprop xdpyinfo import convert
    # The server picks a free display itself and writes its number.
    : >"$named"
    xs_spawn Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp 3>"$named" >/dev/null 2>&1
    xs_server_pid=$xs_last_pid
    xs_until 30 _xs_named "$named" || fail "Xvfb did not start"
    read -r d <"$named"
    export DISPLAY=":$d"
    xs_until 30 _xs_server_up || fail "no X server on $DISPLAY"
    # A window manager that gave up at once is started again.
    local try
    for try in 1 2 3; do
        xs_spawn openbox >"$xs_tmp/openbox.log" 2>&1
        xs_wm_pid=$xs_last_pid
        xs_until 30 _xs_wm_up_or_gone "$xs_wm_pid"
        _xs_wm_up && kill -0 "$xs_wm_pid" 2>/dev/null && return 0
        echo "note: openbox did not start (try $try): $(tail -3 "$xs_tmp/openbox.log")" >&2
        kill "$xs_wm_pid" 2>/dev/null
    done
    fail "openbox did not start"
}
_xs_wm_up_or_gone() { _xs_wm_up || ! kill -0 "$1" 2>/dev/null; }
_xs_named() { local d; read -r d <"$1" && [[ -n $d ]]; }
_xs_server_up() { xdpyinfo >/dev/null 2>&1; }
_xs_wm_up() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }

xs_find_window() { xdotool search --onlyvisible --name "$1" 2>/dev/null | head -1; }

# Limits are in seconds of wall time, long enough for a loaded machine:
# each wait ends as soon as what it waits for is there.
xs_wait_window() {
    local limit=${2:-30} start=${EPOCHREALTIME/,/.} id
    while :; do
        id=$(xs_find_window "$1")
        [[ -n $id ]] && { echo "$id"; return 0; }
        _xs_past "$start" "$limit" && return 1
        sleep 0.1
    done
}

xs_wait_gone() { xs_until "${2:-30}" _xs_no_window "$1"; }
_xs_no_window() { [[ -z $(xs_find_window "$1") ]]; }

# True when SECONDS have passed since START (an EPOCHREALTIME).
_xs_past() {
    awk -v a="$1" -v b="${EPOCHREALTIME/,/.}" -v l="$2" 'BEGIN { exit !(b - a >= l) }'
}

# The main thread of each process is asleep (not running, not waiting for
# a CPU or the disk); a process that has gone counts as asleep.
_xs_all_asleep() {
    local p state
    for p in "$@"; do
        state=$(sed 's/^.*) //' "/proc/$p/stat" 2>/dev/null | cut -d' ' -f1)
        [[ $state == R || $state == D ]] && return 1
    done
    return 0
}

xs_quiet() {
    local pids=("$xs_server_pid" "$xs_wm_pid") limit=30 start=${EPOCHREALTIME/,/.} calm=0
    while (($#)); do
        if [[ $1 == -t ]]; then limit=$2 && shift; else pids+=("$1"); fi
        shift
    done
    while ((calm < 4)); do
        if _xs_all_asleep "${pids[@]}"; then calm=$((calm + 1)); else calm=0; fi
        _xs_past "$start" "$limit" && return 1
        sleep 0.03
    done
    return 0
}

xs_wait_placed() {
    local id=$1 was="" now start=${EPOCHREALTIME/,/.}
    shift
    while :; do
        xs_quiet "$@"
        now=$(xs_client_geometry "$id")
        [[ -n $now && $now == "$was" ]] && { echo "$now"; return 0; }
        _xs_past "$start" 30 && { echo "$now"; return 1; }
        was=$now
        sleep 0.2
    done
}

xs_client_geometry() {
    xwininfo -id "$1" | awk '/Absolute upper-left X/{x=$NF} /Absolute upper-left Y/{y=$NF}
        /^  Width/{w=$NF} /^  Height/{h=$NF} END{print x, y, w, h}'
}

xs_frame_extents() {
    local e
    e=$(xprop -id "$1" _NET_FRAME_EXTENTS 2>/dev/null | sed -n 's/.*= //p' | tr -d ',')
    echo "${e:-0 0 0 0}"
}

xs_screen_size() { xdpyinfo | awk '/dimensions:/{split($2, a, "x"); print a[1], a[2]}'; }

xs_shot() { import -window root "$1" || fail "screenshot $1"; }

xs_count() {
    local file=$1 x=$2 y=$3 w=$4 h=$5 colour=$6 fuzz=${7:-0}
    convert "$file" -crop "${w}x${h}+${x}+${y}" +repage -alpha off -fuzz "${fuzz}%" \
        -fill black +opaque "$colour" -fill white -opaque "$colour" -format '%[fx:round(mean*w*h)]' info:
}

xs_pixel() {
    convert "$1" -crop "1x1+$2+$3" +repage -alpha off -depth 8 txt:- |
        sed -n '2s/.*\(#[0-9A-Fa-f]\{6\}\).*/\1/p' | tr a-f A-F
}

xs_colours() {
    convert "$1" -crop "${4}x${5}+${2}+${3}" +repage -alpha off -unique-colors -format '%w' info:
}

xs_samples() {
    local d
    for d in "$(dirname "$1")/samples" "$(dirname "$1")/../samples"; do
        [[ -f $d/12.hy3 ]] && { readlink -f "$d"; return 0; }
    done
    fail "no samples/12.hy3 beside $1"
}

# No --sync: xdotool's --sync waits for the pointer to move and hangs for
# seconds when it is already there. The server handles the motion before
# the click anyway.
xs_click() {
    xdotool mousemove "$1" "$2" click --repeat "${3:-1}" --delay 60 "${4:-1}"
}

xs_until() {
    local limit=$1 start=${EPOCHREALTIME/,/.}
    shift
    while :; do
        "$@" && return 0
        _xs_past "$start" "$limit" && return 1
        sleep 0.1
    done
}

xs_wait_exit() { xs_until "${2:-20}" _xs_gone "$1"; }
_xs_gone() { ! kill -0 "$1" 2>/dev/null; }

# The last screenshot stays in FILE, whether the wait succeeded or not.
xs_shot_until() {
    local file=$1 limit=$2
    shift 2
    xs_until "$limit" _xs_shot_test "$file" "$@"
}
_xs_shot_test() {
    local file=$1
    shift
    xs_shot "$file"
    "$@" "$file"
}

# A request can be lost while the window manager still finishes a move or
# the window is not yet focused; only a program that has handled all it was
# sent and shows nothing is asked again.
xs_ask() {
    local pid=$1 regex=$2 id try
    shift 2
    for try in 1 2 3; do
        "$@"
        id=$(xs_wait_window "$regex" 5) && { echo "$id"; return 0; }
        xs_quiet "$pid"
        id=$(xs_find_window "$regex")
        [[ -n $id ]] && { echo "$id"; return 0; }
        echo "note: nothing named '$regex' after request $try" >&2
    done
    return 1
}

_xs_viewable() { xwininfo -id "$1" 2>/dev/null | grep -q IsViewable; }
_xs_not_viewable() { ! _xs_viewable "$1"; }

xs_answer() {
    local pid=$1 id=$2 key=$3 try
    for try in 1 2 3; do
        timeout 10 xdotool windowactivate --sync "$id" key --clearmodifiers "$key" 2>/dev/null
        xs_until 5 _xs_not_viewable "$id" && return 0
        xs_quiet "$pid"
        _xs_viewable "$id" || return 0
        echo "note: window $id still shown after $key ($try)" >&2
    done
    return 1
}
