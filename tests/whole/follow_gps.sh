#!/bin/bash
# Following the bus by position through a real gpsd: route 10 imported from
# the sample feed (with its geo file), the emulator started with --follow
# gpsd on a port of its own, reset over the bus, then gpsfake replays a
# drive made by hy3tool nmea. The trip must reach the last stop with one
# step per stop and the tape's announcement of each stop as it steps; a
# second drive with ±10 m jitter and a dark stretch (a tunnel past two
# stops) must do the same, and q58ctl status says following has reached
# the last stop. Then, started without --follow, q58ctl switches it: the
# timetable at 60 times its pace steps the trip and shows in status, off
# takes the follow object away, bad arguments are refused, and a route
# without its geo file shows following unavailable with the reason; the
# control panel's read-out is left on a screenshot. Waits on the state,
# never on the clock.
# Usage: follow_gps.sh <Q58 executable> <artifacts folder>
set -u
if [[ -z ${Q58_FOLLOW_BUS:-} ]]; then
    command -v dbus-run-session >/dev/null || { echo "missing tool: dbus-run-session" >&2; exit 1; }
    Q58_FOLLOW_BUS=1 exec timeout -k 5 400 dbus-run-session -- bash "$0" "$@"
fi
exe=$(readlink -f "$1")
artifacts=$2
mkdir -p "$artifacts"
# shellcheck source=lib/xsession.sh
source "$(dirname "$0")/lib/xsession.sh"
# shellcheck source=lib/panel.sh
source "$(dirname "$0")/lib/panel.sh"
xs_require python3 gpsfake

build=$(dirname "$exe")
tool=$build/hy3tool
ctl_exe=$build/q58ctl
feed=$(readlink -f "$(dirname "$0")/../../samples/gtfs")
[[ -x $tool && -x $ctl_exe ]] || fail "no hy3tool or q58ctl beside $exe"
work=$xs_tmp/follow
mkdir -p "$work/route"
cp "$exe" "$work/Q58"
"$tool" gtfs import "$feed" --trip R10_0_0800 --route 10 --out "$work/route" >"$work/import.txt" || fail "import"
[[ -f $work/route/10geo.csv ]] || fail "the import wrote no geo file: $(cat "$work/import.txt")"
rows=$(($(wc -l <"$work/route/10geo.csv") - 1))

q58ctl() { "$ctl_exe" "$@"; }
field() { python3 -c 'import json,sys; v=json.loads(sys.argv[1]); exec("for k in sys.argv[2].split(\".\"): v=v[int(k)] if k.isdigit() else v[k]"); print(json.dumps(v, ensure_ascii=False))' "$1" "$2"; }
free_port() { python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'; }

# drive NAME NMEA-OPTIONS...: one replay, checked.
drive() {
    local name=$1 port log watchlog seen
    shift
    port=$(free_port)
    log=$work/$name.nmea
    "$tool" nmea "$work/route" 10 --speed 25 --dwell 12 "$@" >"$work/drive.nmea" || fail "hy3tool nmea $*"
    # gpsfake replays at once, before the emulator's client has found the
    # new daemon: the bus stands at the first stop for a while first (one
    # fix, repeated, which the follower takes once).
    { for _ in $(seq 100); do head -2 "$work/drive.nmea"; done; cat "$work/drive.nmea"; } >"$log"

    xs_spawn env -C "$work/route" QT_QPA_PLATFORM=xcb SDL_AUDIODRIVER=dummy "$work/Q58" \
        --follow "gpsd://127.0.0.1:$port" >"$work/$name.out" 2>&1
    app=$xs_last_pid
    pn_windows
    xs_until 30 q58ctl status >/dev/null || fail "$name: the emulator does not answer on the bus"
    q58ctl reset 10 1 || fail "$name: reset 10 1 refused"
    watchlog=$work/$name.watch
    xs_spawn "$ctl_exe" watch >"$watchlog" 2>&1
    xs_spawn gpsfake -q -1 -c 0.04 -P "$port" "$log"
    at_last() { [[ $(field "$(q58ctl status)" row) == "$rows" ]]; }
    xs_until 120 at_last || {
        cat "$work/$name.out" >&2
        fail "$name: the trip did not reach row $rows: $(q58ctl status)"
    }
    # Every row once, in order, each with its own announcement.
    seen=$(python3 - "$watchlog" <<'PY'
import json, sys
out = []
for line in open(sys.argv[1], encoding="utf-8"):
    try:
        s = json.loads(line)
    except ValueError:
        continue
    if not s.get("running", True) or s.get("row", 0) < 1:
        continue
    pair = (s["row"], s["tape"]["index"])
    if not out or out[-1][0] != pair[0]:
        out.append(pair)
    else:
        out[-1] = pair
print(" ".join("%d:%d" % p for p in out))
PY
)
    want=$(python3 -c "import sys; n=int(sys.argv[1]); print(' '.join(['1:0'] + ['%d:%d' % (r, r) for r in range(2, n + 1)]))" "$rows")
    [[ $seen == "$want" ]] || fail "$name: rows and announcements were '$seen', not '$want'"
    grep -q "following (gpsd): " "$work/$name.out" || fail "$name: no following state printed"
    # The remote says how following stands.
    follow=$(field "$(q58ctl status)" follow)
    [[ $(field "$follow" mode) == '"gpsd"' && $(field "$follow" state) == '"last_stop"' ]] ||
        fail "$name: following's status is $follow"
    echo "$name: $seen"
    q58ctl quit >/dev/null 2>&1 || kill "$app"
    xs_until 20 bash -c "! kill -0 $app 2>/dev/null" || fail "$name: the emulator did not end"
}

# switching: following switched over the bus while the emulator runs.
switching() {
    local follow err out=$work/switching.out
    xs_spawn env -C "$work/route" QT_QPA_PLATFORM=xcb SDL_AUDIODRIVER=dummy "$work/Q58" >"$out" 2>&1
    app=$xs_last_pid
    pn_windows
    xs_until 30 q58ctl status >/dev/null || fail "switching: the emulator does not answer on the bus"
    q58ctl reset 10 1 || fail "switching: reset 10 1 refused"
    [[ $(field "$(q58ctl status)" follow 2>/dev/null) == "" ]] || fail "switching: following is on before the switch"
    q58ctl follow timetable --speed 60 || fail "switching: follow timetable refused"
    follow=$(field "$(q58ctl status)" follow)
    [[ $(field "$follow" mode) == '"timetable"' ]] || fail "switching: following's status is $follow"
    # The first row departs at once; the rows after it at 60 times their pace.
    past_row() { [[ $(field "$(q58ctl status)" row) -ge $1 ]]; }
    xs_until 60 past_row 3 || fail "switching: the timetable did not step: $(q58ctl status)"
    q58ctl preview on || fail "switching: preview on refused"
    xs_shot "$artifacts/follow_panel.png"
    echo "$artifacts/follow_panel.png"
    q58ctl follow off || fail "switching: follow off refused"
    [[ $(field "$(q58ctl status)" follow 2>/dev/null) == "" ]] || fail "switching: following is still on"
    for bad in "gpsd://bad host" "gps" "timetable --speed 0"; do
        # shellcheck disable=SC2086 # the words of each case are its arguments
        if err=$(q58ctl follow $bad 2>&1); then fail "switching: follow $bad was taken"; fi
        [[ -n $err ]] || fail "switching: follow $bad was refused without a word"
    done
    mv "$work/route/10geo.csv" "$work/route/10geo.csv.away"
    q58ctl follow timetable || fail "switching: follow timetable without the geo file refused"
    follow=$(field "$(q58ctl status)" follow)
    [[ $(field "$follow" state) == '"unavailable"' && $(field "$follow" reason) == *10geo.csv* ]] ||
        fail "switching: without the geo file following's status is $follow"
    mv "$work/route/10geo.csv.away" "$work/route/10geo.csv"
    echo "switching: $(grep -c 'following' "$out") changes printed"
    kill "$app"
    xs_until 20 bash -c "! kill -0 $app 2>/dev/null" || fail "switching: the emulator did not end"
}

xs_start
drive clean
drive tunnel --jitter 10 --dark 2-4
switching
echo "OK"
