#!/bin/bash
# Following the bus by the timetable: route 10 imported from the sample feed
# with its geo file, its times made uneven (a stand at row 2, stops three,
# two and five minutes apart) so that stepping at a fixed pace, or at the
# arrivals, would not pass. The emulator runs with --follow timetable
# --speed 100 (the trip takes 9 s) and is reset over the bus; q58ctl watch
# tells each change of the trip as it comes, stamped on arrival.
#
# Each step must come at its row's departure, counted from the first row's
# (which departs at the reset), divided by the speed: measured from the end
# of the reset (its lamp test held, the first stop shown and following
# running), within one tick of the follower's timer plus an allowance for
# the processes between (the emulator's event loop, the bus, q58ctl, the
# stamping) on a busy machine. The timer is armed for each step's own due
# time to the millisecond, so the tick is 1 ms. The trip reaches the last
# row with one step per row, each with its own announcement, in order.
# Usage: follow_timetable.sh <Q58 executable> <artifacts folder>
set -u
if [[ -z ${Q58_FOLLOW_BUS:-} ]]; then
    command -v dbus-run-session >/dev/null || { echo "missing tool: dbus-run-session" >&2; exit 1; }
    Q58_FOLLOW_BUS=1 exec timeout -k 5 300 dbus-run-session -- bash "$0" "$@"
fi
exe=$(readlink -f "$1")
artifacts=$2
mkdir -p "$artifacts"
# shellcheck source=lib/xsession.sh
source "$(dirname "$0")/lib/xsession.sh"
# shellcheck source=lib/panel.sh
source "$(dirname "$0")/lib/panel.sh"
xs_require python3

readonly speed=100
readonly tick_ms=1
readonly allowance_ms=250
# Seconds after 08:00 each row arrives and departs.
readonly times="0 0, 240 300, 480 480, 600 600, 900 900, 960 960"

build=$(dirname "$exe")
tool=$build/hy3tool
ctl_exe=$build/q58ctl
feed=$(readlink -f "$(dirname "$0")/../../samples/gtfs")
[[ -x $tool && -x $ctl_exe ]] || fail "no hy3tool or q58ctl beside $exe"
work=$xs_tmp/timetable
mkdir -p "$work/route"
cp "$exe" "$work/Q58"
"$tool" gtfs import "$feed" --trip R10_0_0800 --route 10 --out "$work/route" >"$work/import.txt" || fail "import"
geo=$work/route/10geo.csv
[[ -f $geo && -f $work/route/10tp.csv ]] || fail "the import wrote no geo or announcement file: $(cat "$work/import.txt")"

# The import's lines with the times above: its stops, its places.
python3 - "$geo" "$times" <<'PY' || fail "cannot retime $geo"
import sys
path, times = sys.argv[1], [t.split() for t in sys.argv[2].split(",")]
lines = open(path, encoding="utf-8").read().splitlines()
if len(lines) - 1 != len(times):
    sys.exit("%d rows, not %d" % (len(lines) - 1, len(times)))
hms = lambda s: "%02d:%02d:%02d" % (8 + s // 3600, s // 60 % 60, s % 60)
out = [lines[0]]
for line, (arrival, departure) in zip(lines[1:], times):
    fields = line.split(",")
    fields[4:6] = [hms(int(arrival)), hms(int(departure))]
    out.append(",".join(fields))
open(path, "w", encoding="utf-8").write("\n".join(out) + "\n")
PY
rows=$(($(wc -l <"$geo") - 1))

q58ctl() { "$ctl_exe" "$@"; }
field() { python3 -c 'import json,sys; v=json.loads(sys.argv[1]); exec("for k in sys.argv[2].split(\".\"): v=v[int(k)] if k.isdigit() else v[k]"); print(json.dumps(v, ensure_ascii=False))' "$1" "$2"; }

xs_start
xs_spawn env -C "$work/route" QT_QPA_PLATFORM=xcb SDL_AUDIODRIVER=dummy "$work/Q58" \
    --follow timetable --speed "$speed" >"$work/q58.out" 2>&1
app=$xs_last_pid
pn_windows
xs_until 30 q58ctl status >/dev/null || fail "the emulator does not answer on the bus"

# Each line of q58ctl watch with the monotonic time it came, in seconds.
stamped=$work/watch.stamped
cat >"$work/stamp.py" <<'PY'
import signal, subprocess, sys, time
watch = subprocess.Popen([sys.argv[1], "watch"], stdout=subprocess.PIPE, stdin=subprocess.DEVNULL,
                         text=True, encoding="utf-8")
signal.signal(signal.SIGTERM, lambda *_: (watch.terminate(), sys.exit(0)))
with open(sys.argv[2], "w", encoding="utf-8") as out:
    for line in iter(watch.stdout.readline, ""):
        out.write("%.6f %s" % (time.monotonic(), line))
        out.flush()
PY
xs_spawn python3 "$work/stamp.py" "$ctl_exe" "$stamped"
# The watcher's first line is the state before the reset.
xs_until 20 test -s "$stamped" || fail "q58ctl watch printed nothing"
q58ctl reset 10 1 || fail "reset 10 1 refused"
at_last() { [[ $(field "$(q58ctl status)" row) == "$rows" ]]; }
xs_until 60 at_last || {
    cat "$work/q58.out" >&2
    fail "the trip did not reach row $rows: $(q58ctl status)"
}
seen_last() { grep -q "\"row\":${rows}[,}]" "$stamped"; }
xs_until 10 seen_last || fail "q58ctl watch did not tell row $rows"
cp "$stamped" "$artifacts/follow_timetable.watch"

python3 - "$stamped" "$times" "$speed" "$tick_ms" "$allowance_ms" <<'PY' || fail "the steps did not keep the timetable"
import json, sys
path, times, speed, tick, allowance = sys.argv[1], sys.argv[2], float(sys.argv[3]), int(sys.argv[4]), int(sys.argv[5])
departures = [int(t.split()[1]) for t in times.split(",")]
came = []  # (row, tape index, seconds) as each row first showed
for line in open(path, encoding="utf-8"):
    at, _, text = line.partition(" ")
    try:
        s = json.loads(text)
    except ValueError:
        continue
    # From the reset's end on, when following has taken the route.
    if s.get("follow", {}).get("state") not in ("running", "last_stop"):
        continue
    if not came or came[-1][0] != s["row"]:
        came.append([s["row"], s["tape"]["index"], float(at)])
    else:
        came[-1][1] = s["tape"]["index"]
rows = [c[0] for c in came]
want = list(range(1, len(departures) + 1))
if rows != want:
    sys.exit("rows came as %s, not %s" % (rows, want))
tape = [c[1] for c in came]
if tape != [0] + want[1:]:
    sys.exit("announcements came as %s, not %s" % (tape, [0] + want[1:]))
bad = []
limit = tick + allowance
# The first row departs at the reset: row 2 is due as soon as it has ended.
for k in range(1, len(came)):
    due = (departures[k - 1] - departures[0]) * 1000 / speed
    measured = (came[k][2] - came[0][2]) * 1000
    print("row %d: due %.0f ms after the reset, came at %.0f ms (%+.0f)" % (k + 1, due, measured, measured - due))
    if abs(measured - due) > limit:
        bad.append("row %d came %.0f ms after the reset, due at %.0f ms (± %d)" % (k + 1, measured, due, limit))
if bad:
    sys.exit("; ".join(bad))
PY
follow=$(field "$(q58ctl status)" follow)
[[ $(field "$follow" mode) == '"timetable"' && $(field "$follow" state) == '"last_stop"' ]] ||
    fail "following's status is $follow"
q58ctl quit >/dev/null 2>&1 || kill "$app"
xs_until 20 bash -c "! kill -0 $app 2>/dev/null" || fail "the emulator did not end"
echo "OK"
