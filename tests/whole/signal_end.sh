#!/bin/bash
# Ended from outside: SIGTERM after the control panel was moved, and SIGINT
# while the quit question is open. Each time the program saves the settings
# without asking, ends with status 0, and the next start puts the control
# panel back where it was left.
# Usage: signal_end.sh <Q58 executable> <artifacts folder>
set -u
if [[ -z ${Q58_SIGNAL_LIMITED:-} ]]; then
    Q58_SIGNAL_LIMITED=1 exec timeout -k 5 120 bash "$0" "$@"
fi
exe=$(readlink -f "$1")
artifacts=$2
mkdir -p "$artifacts"
# shellcheck source=lib/xsession.sh
source "$(dirname "$0")/lib/xsession.sh"
# shellcheck source=lib/panel.sh
source "$(dirname "$0")/lib/panel.sh"

work=$xs_tmp/run
mkdir -p "$work"
cp "$exe" "$work/Q58"

start_app() {
    xs_spawn env -C "$work" QT_QPA_PLATFORM=xcb SDL_AUDIODRIVER=dummy ./Q58 >>"$work/out.log" 2>&1
    app=$xs_last_pid
    pn_windows
    xs_wait_placed "$ctl" "$app" >/dev/null
}
ctl_at() { xs_client_geometry "$ctl" | cut -d' ' -f1,2; }
at_place() { [[ $(ctl_at) == "$1" ]]; }

# signal_and_check SIGNAL WHAT: the program ends with status 0 and writes
# the settings file (the last one is removed first: it is only read at
# start-up).
signal_and_check() {
    local status
    rm -f "$work/Q58.in4"
    kill -s "$1" "$app"
    xs_wait_exit "$app" 20 || fail "$2: still running 20 s after $1"
    wait "$app"
    status=$?
    xs_forget "$app"
    ((status == 0)) || fail "$2: ended with status $status after $1; output: $(tail -5 "$work/out.log")"
    [[ -s $work/Q58.in4 ]] || fail "$2: no settings written after $1"
}

xs_start

# ---- SIGTERM after a move.
[[ -e $work/Q58.in4 ]] && fail "a settings file before the first start"
start_app
first=$(ctl_at)
xdotool windowmove "$ctl" 300 200
moved_away() { [[ $(ctl_at) != "$first" ]]; }
xs_until 10 moved_away || fail "the control panel did not move from $first"
moved=$(ctl_at)
signal_and_check TERM "moved"
echo "SIGTERM: status 0, settings saved with the control panel at $moved (was $first)"

start_app
xs_until 10 at_place "$moved" || fail "second start: control panel at $(ctl_at), left at $moved"
echo "second start: control panel at $moved as left"

# ---- SIGINT while the quit question waits for an answer.
close_request() { xdotool windowactivate --sync "$ctl" key --clearmodifiers alt+F4; }
xs_ask "$app" "^カルノアの終了確認\$" close_request >/dev/null || fail "no quit question after the close request"
signal_and_check INT "quit question open"
xs_wait_gone "^カルノアの終了確認\$" || fail "the quit question outlived the program"
echo "SIGINT with the quit question open: status 0, settings saved"
echo "OK"
