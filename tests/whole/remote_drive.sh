#!/bin/bash
# A trip driven only from outside, on a private session bus and X server:
# q58ctl resets route 12, steps three stops, has a reset refused (nothing
# changes, no message box) and switches the backlight; status, the slots on
# a screenshot and a watcher's lines follow each step. A second start hands
# over to the first and leaves one control panel. Then 10,000 steps sent as
# fast as a client can leave the windows answering, the memory flat and the
# trip where it was. Screenshots stay in the artifacts folder.
# Usage: remote_drive.sh <Q58 executable> <artifacts folder>
set -u
if [[ -z ${Q58_REMOTE_BUS:-} ]]; then
    command -v dbus-run-session >/dev/null || { echo "missing tool: dbus-run-session" >&2; exit 1; }
    # A bus of its own, and a hard limit on the whole run.
    Q58_REMOTE_BUS=1 exec timeout -k 5 400 dbus-run-session -- bash "$0" "$@"
fi
exe=$(readlink -f "$1")
artifacts=$2
mkdir -p "$artifacts"
source "$(dirname "$0")/lib/xsession.sh"
source "$(dirname "$0")/lib/panel.sh"
xs_require python3

build=$(dirname "$exe")
ctl_exe=$build/q58ctl
flood=$build/tests/remote_flood
[[ -x $ctl_exe ]] || fail "no q58ctl beside $exe"
[[ -x $flood ]] || fail "no remote_flood at $flood"
route=$build/samples/12.hy3
[[ -f $route ]] || fail "no sample route at $route"
work=$xs_tmp/remote
mkdir -p "$work"
cp "$exe" "$work/Q58"
cp "$route" "$work/"

q58ctl() { "$ctl_exe" "$@"; }
# A field of the state as JSON text: route, row, fares[0], tape.count...
field() { python3 -c 'import json,sys; v=json.loads(sys.argv[1]); exec("for k in sys.argv[2].split(\".\"): v=v[int(k)] if k.isdigit() else v[k]"); print(json.dumps(v, ensure_ascii=False))' "$1" "$2"; }
state() { q58ctl status || fail "status failed"; }
expect() { # FIELD VALUE [STATE]
    local s=${3:-$(state)} v
    v=$(field "$s" "$1")
    [[ $v == "$2" ]] || fail "$1 is $v, not $2 (state $s)"
}
shot() {
    local f="$artifacts/remote_$1.png"
    xs_shot "$f"
    echo "$f"
}
rss_kb() { awk '/^VmRSS/ {print $2}' "/proc/$app/status"; }

xs_start
xs_spawn env -C "$work" QT_QPA_PLATFORM=xcb SDL_AUDIODRIVER=dummy ./Q58 >>"$work/out.log" 2>&1
app=$xs_last_pid
pn_windows
read -r px py _ _ < <(xs_wait_placed "$panel" "$app")
read -r cx cy _ _ < <(xs_wait_placed "$ctl" "$app")
xs_until 30 q58ctl status >/dev/null || fail "the emulator does not answer on the bus"
expect row 0
expect route null

# A watcher from the start; it prints the state at once, then each change.
watchlog=$work/watch.log
xs_spawn "$ctl_exe" watch >"$watchlog" 2>&1
watcher=$xs_last_pid
watch_lines() { wc -l <"$watchlog"; }
watched() { (($(watch_lines) >= 1)); }
xs_until 10 watched || fail "watch printed nothing"

# ---- Reset: returns after the lamp test, with the first stop shown.
started=$SECONDS
q58ctl reset 12 1 || fail "reset 12 1 refused"
s=$(state)
expect row 1 "$s"
expect route 12 "$s"
expect section 1 "$s"
[[ $(field "$s" stop_name) != '""' ]] || fail "no stop name after the reset: $s"
echo "reset returned after $((SECONDS - started)) s: $(field "$s" stop_name)"

# ---- Three stops: row 4 shows 200, 180, 180 in slots 1..3.
for _ in 1 2 3; do q58ctl forward || fail "forward refused"; done
s=$(state)
expect row 4 "$s"
expect fares "$(python3 -c 'import json; print(json.dumps([200, 180, 180] + [None] * 37))')" "$s"
row4=$artifacts/remote_row4.png
slots_123() { [[ $(lit_slots "$1") == "1 2 3" ]]; }
xs_shot_until "$row4" 10 slots_123 || fail "row 4: lit slots are '$(lit_slots "$row4")', not '1 2 3'"

# ---- Refused resets: the panel's message on stderr, status 1, nothing changed, no box.
refused() { # ROUTE SECTION MESSAGE-START
    local err status
    err=$(q58ctl reset "$1" "$2" 2>&1 >/dev/null)
    status=$?
    ((status == 1)) || fail "reset $1 $2: status $status, not 1 ($err)"
    [[ $err == "$3"* ]] || fail "reset $1 $2: '$err' is not the panel's message '$3...'"
}
refused 12 300 "指定した区間はデータの数よりも多いです..."
refused 99 1 "指定した系統のデータがありません..."
xs_quiet "$app"
[[ -z $(xs_find_window "^カルノアDez4\$") ]] || fail "a message box opened for a remote call"
s=$(state)
expect row 4 "$s"
expect route 12 "$s"
xs_shot_until "$row4" 10 slots_123 || fail "after the refused resets: lit slots '$(lit_slots "$row4")'"

# ---- Bad arguments never reach the emulator.
q58ctl reset 12 0 2>/dev/null && fail "section 0 was taken"
q58ctl backlight on3 2>/dev/null && fail "backlight on3 was taken"
expect row 4

# ---- Backlight ON1: the ticket-number labels turn light green (0xC0FFC0).
label_green() { xs_count "$1" $((px + 51)) $((py + 108)) 52 16 "#C0FFC0" 3; }
q58ctl backlight on1 || fail "backlight on1 refused"
expect backlight '"on1"'
green() { (($(label_green "$1") > 0)); }
xs_shot_until "$artifacts/remote_on1.png" 10 green || fail "ON1: no light green in label 1"

# ---- The watcher saw the lamp test and each stop, in order.
xs_until 10 grep -q '"backlight":"on1"' "$watchlog" || fail "watch did not see the backlight: $(tail -2 "$watchlog")"
rows=$(python3 -c '
import json, sys
rows = []
for line in open(sys.argv[1]):
    r = json.loads(line)["row"]
    if not rows or rows[-1] != r: rows.append(r)
print(" ".join(map(str, rows)))' "$watchlog")
[[ $rows == "0 1 2 3 4" ]] || fail "watch saw rows '$rows', not '0 1 2 3 4'"
lamp_seen() {
    python3 -c '
import json, sys
sys.exit(0 if any(all(f == 888 for f in json.loads(l)["fares"]) for l in open(sys.argv[1])) else 1)' "$watchlog"
}
lamp_seen || fail "watch did not see the lamp test (every slot 888)"
echo "watch: $(watch_lines) lines, rows $rows"

# ---- A second start hands over to the first and exits 0.
xs_spawn env -C "$work" QT_QPA_PLATFORM=xcb SDL_AUDIODRIVER=dummy ./Q58 >>"$work/second.log" 2>&1
second=$xs_last_pid
xs_wait_exit "$second" 30 || fail "the second start is still running"
wait "$second"
status=$?
xs_forget "$second"
((status == 0)) || fail "the second start ended with status $status: $(cat "$work/second.log")"
kill -0 "$app" || fail "the first emulator ended"
xs_quiet "$app"
count=$(xdotool search --onlyvisible --name "$CTL_TITLE" | wc -l)
((count == 1)) || fail "$count control panels after the second start"

# ---- Load: 10,000 steps as fast as a client sends them, as many waiting
# at a time as the emulator takes from one client.
# A first round grows the heap to what such a burst needs (every call
# waiting its turn at once); the second must not grow it further.
window=256
"$flood" 10000 $window >"$work/flood.log" || fail "the first 10,000 steps were not all carried out: $(cat "$work/flood.log")"
before=$(rss_kb)
"$flood" 10000 $window >"$work/flood.log" &
flooder=$!
# Meanwhile the emulator answers a status and the windows take a click.
answered=0
while kill -0 "$flooder" 2>/dev/null; do
    timeout 5 "$ctl_exe" status >/dev/null || fail "status unanswered for 5 s during the load"
    answered=$((answered + 1))
    sleep 0.2
done
wait "$flooder" || fail "not every step was carried out: $(cat "$work/flood.log")"
after=$(rss_kb)
echo "load: $(cat "$work/flood.log"); $answered status calls answered meanwhile; RSS ${before} kB -> ${after} kB"
((after - before < 4096)) || fail "memory grew by $((after - before)) kB over the second 10,000 steps"
s=$(state)
expect row 4 "$s"
expect backlight '"on1"' "$s"
xs_shot_until "$row4" 10 slots_123 || fail "after the load: lit slots '$(lit_slots "$row4")'"
# The operator's own click still steps the trip.
ctl_click forward
at_row5() { [[ $(field "$(state)" row) == 5 ]]; }
xs_until 10 at_row5 || fail "a click on data forward after the load did nothing"

kill "$watcher"
echo "remote drive: all checks passed"
