#!/bin/bash
# One run per settings file, and a session bus that does not answer. With a
# bus that takes connections but never answers (a socket nobody reads, a
# stopped bus daemon) the windows come and the run goes on without the
# remote, saying so, and SIGTERM still saves. Without a bus a second start
# on the same settings shows a message box and exits 1; once the first has
# been killed its lock is stale and the next start runs. A program holding
# the remote's name without answering leaves this run without the remote.
# Usage: single_run.sh <Q58 executable> <artifacts folder>
set -u
if [[ -z ${Q58_SINGLE_LIMITED:-} ]]; then
    Q58_SINGLE_LIMITED=1 exec timeout -k 5 300 bash "$0" "$@"
fi
exe=$(readlink -f "$1")
artifacts=$2
mkdir -p "$artifacts"
source "$(dirname "$0")/lib/xsession.sh"
source "$(dirname "$0")/lib/panel.sh"
xs_require python3 dbus-daemon

squatter=$(dirname "$exe")/tests/remote_squatter
[[ -x $squatter ]] || fail "no remote_squatter at $squatter"
work=$xs_tmp/run
mkdir -p "$work"
cp "$exe" "$work/Q58"
no_bus=unix:path=/nonexistent/q58-no-bus
without_remote="running without the remote"

# start_app BUS-ADDRESS: the program on that bus, until both windows show.
start_app() {
    : >"$work/out.log"
    xs_spawn env -C "$work" DBUS_SESSION_BUS_ADDRESS="$1" QT_QPA_PLATFORM=xcb SDL_AUDIODRIVER=dummy \
        ./Q58 >>"$work/out.log" 2>&1
    app=$xs_last_pid
    pn_windows
}
said() { grep -q "$1" "$work/out.log"; }

# end_and_check WHAT: SIGTERM ends the run with status 0 and the settings
# written (the last file is removed first: it is only read at start-up).
end_and_check() {
    local status
    rm -f "$work/Q58.in4"
    kill -TERM "$app"
    xs_wait_exit "$app" 20 || fail "$1: still running 20 s after SIGTERM"
    wait "$app"
    status=$?
    xs_forget "$app"
    ((status == 0)) || fail "$1: ended with status $status after SIGTERM; output: $(tail -5 "$work/out.log")"
    [[ -s $work/Q58.in4 ]] || fail "$1: no settings written after SIGTERM"
}

xs_start

# ---- Buses that never answer.
xs_spawn python3 -c '
import socket, sys
s = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
s.bind(sys.argv[1]); s.listen(16)
held = []
while True: held.append(s.accept()[0])' "$xs_tmp/mute.sock"
xs_until 10 test -S "$xs_tmp/mute.sock" || fail "the mute socket did not come"
xs_spawn dbus-daemon --session --nofork --print-address=1 --print-pid=2 >"$xs_tmp/bus.address" 2>"$xs_tmp/bus.pid"
has_address() { [[ -s $xs_tmp/bus.address && -s $xs_tmp/bus.pid ]]; }
xs_until 10 has_address || fail "the private bus daemon did not start"
bus=$(head -1 "$xs_tmp/bus.address")
bus_pid=$(head -1 "$xs_tmp/bus.pid")
kill -STOP "$bus_pid"

for c in "a socket that never answers|unix:path=$xs_tmp/mute.sock" "a stopped bus daemon|$bus"; do
    IFS='|' read -r what address <<<"$c"
    started=${EPOCHREALTIME/,/.}
    start_app "$address"
    shown=$(awk -v a="$started" -v b="${EPOCHREALTIME/,/.}" 'BEGIN { printf "%.1f", b - a }')
    said "the session bus does not answer; $without_remote" || fail "$what: not said: $(cat "$work/out.log")"
    end_and_check "$what"
    echo "$what: windows after $shown s, without the remote; SIGTERM saved the settings"
done
kill -CONT "$bus_pid"

# ---- Without a bus: a second start on the same settings is refused.
start_app "$no_bus"
xs_spawn env -C "$work" DBUS_SESSION_BUS_ADDRESS="$no_bus" QT_QPA_PLATFORM=xcb SDL_AUDIODRIVER=dummy \
    ./Q58 >"$work/second.log" 2>&1
second=$xs_last_pid
box=$(xs_wait_window "^カルノアDez4\$" 30) || fail "no message box for the second start: $(cat "$work/second.log")"
xs_shot "$artifacts/single_run_second_start.png"
grep -q "Q58 already runs in this session, but does not answer" "$work/second.log" ||
    fail "the second start did not say why: $(cat "$work/second.log")"
xs_answer "$second" "$box" Return || fail "the message box did not go with Return"
xs_wait_exit "$second" 20 || fail "the second start is still running after its message box"
wait "$second"
status=$?
xs_forget "$second"
((status == 1)) || fail "the second start ended with status $status, not 1"
kill -0 "$app" || fail "the first run ended"
# A search can trip over the box's window while it goes: asked again.
panels() { xdotool search --onlyvisible --name "$CTL_TITLE" 2>/dev/null | wc -l; }
one_panel() { (($(panels) == 1)); }
xs_quiet "$app"
xs_until 10 one_panel || fail "$(panels) control panels after the second start"
echo "no bus: the second start showed its box and ended with status 1"

# ---- The first run killed: its lock is left behind, and taken over.
kill -KILL "$app"
wait "$app" 2>/dev/null
xs_forget "$app"
start_app "$no_bus"
end_and_check "after a killed run"
echo "no bus: a start after a killed run took its lock over"

# ---- Another program holds the remote's name and never answers.
xs_spawn env DBUS_SESSION_BUS_ADDRESS="$bus" "$squatter" >"$xs_tmp/squatter.log" 2>&1
holding() { grep -q holding "$xs_tmp/squatter.log"; }
xs_until 10 holding || fail "the name holder did not take the name: $(cat "$xs_tmp/squatter.log")"
start_app "$bus"
said "another program holds the remote's name on the session bus and does not answer; $without_remote" ||
    fail "a held name: not said: $(cat "$work/out.log")"
end_and_check "a held name"
echo "a held name: ran without the remote; SIGTERM saved the settings"
echo "OK"
