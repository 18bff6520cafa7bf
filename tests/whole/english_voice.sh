#!/bin/bash
# Announcements with English in them, heard through SDL's disk audio driver:
# "Next, City Hall." alone and "次は、本町です。 Next, Hon-cho." after it,
# stepped on the tape over the bus. Each must last what an English voice
# takes, well short of the Japanese voice spelling the English letter by
# letter (about twice as long). The operator's reading table is in the
# announcement folder. The recorded sound and the lengths stay in the
# artifacts folder.
# Usage: english_voice.sh <Q58 executable> <artifacts folder>
set -u
if [[ -z ${Q58_ENGLISH_BUS:-} ]]; then
    command -v dbus-run-session >/dev/null || { echo "missing tool: dbus-run-session" >&2; exit 1; }
    Q58_ENGLISH_BUS=1 exec timeout -k 5 240 dbus-run-session -- bash "$0" "$@"
fi
exe=$(readlink -f "$1")
artifacts=$2
mkdir -p "$artifacts"
source "$(dirname "$0")/lib/xsession.sh"
xs_require python3 iconv

build=$(dirname "$exe")
ctl_exe=$build/q58ctl
settings_exe=$build/make-sample-settings
[[ -x $ctl_exe && -x $settings_exe ]] || fail "no q58ctl or make-sample-settings beside $exe"
samples=$(xs_samples "$exe") || exit 1

# The samples' route and pictures, no sound files (so only speech is heard),
# the announcements and reading table of this check.
work=$xs_tmp/english
data=$work/data
mkdir -p "$data"
cp "$exe" "$work/Q58"
cp "$samples/12.hy3" "$data/"
cp -r "$samples/panels" "$data/"
printf '%s\r\n' '"Next, City Hall.",0,0' '"次は、本町です。 Next, Hon-cho.",0,0' | iconv -f UTF-8 -t CP932 > "$data/12tp.csv"
printf '%s\r\n' "本町,ほんちょう" | iconv -f UTF-8 -t CP932 > "$data/readings.csv"
"$settings_exe" "$work/Q58.in4" "$data" || fail "no settings for the check"
raw=$work/audio.raw

# The device's own format: 44.1 kHz, 16-bit, two channels.
lengths() { # OFFSET-BYTES -> "start end" seconds of sound after the offset, or nothing
    python3 - "$raw" "$1" <<'PY'
import array, sys
data = open(sys.argv[1], "rb").read()[int(sys.argv[2]):]
samples = array.array("h", data[: len(data) // 4 * 4])
loud = [i // 2 for i, v in enumerate(samples) if v > 300 or v < -300]
if loud:
    print("%.3f %.3f %.3f" % (loud[0] / 44100, loud[-1] / 44100, len(samples) / 2 / 44100))
PY
}
# Sound after OFFSET, then at least a second of silence: the announcement is over.
spoken() { # OFFSET
    local r
    r=$(lengths "$1")
    [[ -n $r ]] && python3 -c 'import sys; s, e, t = map(float, sys.argv[1].split()); sys.exit(0 if t - e > 1.0 else 1)' "$r"
}
size() { stat -c %s "$raw" 2>/dev/null || echo 0; }

xs_start
xs_spawn env -C "$work" QT_QPA_PLATFORM=xcb SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$raw" ./Q58 >>"$work/out.log" 2>&1
xs_until 30 "$ctl_exe" status >/dev/null || fail "the emulator does not answer on the bus"
"$ctl_exe" reset 12 1 || fail "reset 12 1 refused"

check() { # LABEL MIN MAX
    local offset start end
    offset=$(size)
    "$ctl_exe" tape next || fail "tape next refused"
    xs_until 60 spoken "$offset" || fail "$1: nothing heard, or it did not end (log: $(cat "$work/out.log"))"
    read -r start end _ < <(lengths "$offset")
    local len
    len=$(python3 -c 'import sys; print("%.2f" % (float(sys.argv[2]) - float(sys.argv[1])))' "$start" "$end")
    echo "$1: $len s" | tee -a "$artifacts/english_voice.txt"
    python3 -c 'import sys; l, lo, hi = map(float, sys.argv[1:]); sys.exit(0 if lo <= l <= hi else 1)' "$len" "$2" "$3" ||
        fail "$1 lasts $len s, not $2..$3 s"
}
: > "$artifacts/english_voice.txt"
# Spelled out by the Japanese voice they last 2.6 s and 5.0 s.
check "Next, City Hall." 0.8 2.0
check "次は、本町です。 Next, Hon-cho." 2.2 4.3
cp "$raw" "$artifacts/english_voice.raw"
echo "OK"
