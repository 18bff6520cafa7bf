#!/bin/bash
# The emulator's web page in a real browser: Q58 starts with --web on
# 127.0.0.1, the trip is reset and stepped three stops through the HTTP
# API, and a headless chromium showing the page at 1x shows the window's
# pixels; /panel.png is the window's picture and /state is q58ctl status.
# Screenshots stay in the artifacts folder.
# Usage: web_page.sh <Q58 executable> <artifacts folder>
set -u
if [[ -z ${Q58_WEB_BUS:-} ]]; then
    command -v dbus-run-session >/dev/null || { echo "missing tool: dbus-run-session" >&2; exit 1; }
    Q58_WEB_BUS=1 exec timeout -k 5 300 dbus-run-session -- bash "$0" "$@"
fi
exe=$(readlink -f "$1")
artifacts=$2
mkdir -p "$artifacts"
here=$(dirname "$0")
source "$here/lib/xsession.sh"
source "$here/lib/panel.sh"
xs_require python3 curl chromium chromedriver compare

build=$(dirname "$exe")
ctl_exe=$build/q58ctl
[[ -x $ctl_exe ]] || fail "no q58ctl beside $exe"
route=$build/samples/12.hy3
[[ -f $route ]] || fail "no sample route at $route"
work=$xs_tmp/web
mkdir -p "$work"
cp "$exe" "$work/Q58"
cp "$route" "$work/"

free_port() { python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'; }
port=$(free_port)
base=http://127.0.0.1:$port
post() { # PATH: the status code; the body in $work/answer
    curl -s -m 30 -o "$work/answer" -w '%{http_code}' -X POST -H 'X-Q58-Control: 1' "$base/api/$1"
}

xs_start
xs_spawn env -C "$work" QT_QPA_PLATFORM=xcb SDL_AUDIODRIVER=dummy ./Q58 --web "127.0.0.1:$port" >>"$work/out.log" 2>&1
app=$xs_last_pid
pn_windows
read -r px py _ _ < <(xs_wait_placed "$panel" "$app")
xs_until 30 grep -q "web page at $base/" "$work/out.log" || fail "no web page announced: $(cat "$work/out.log")"

# ---- A reset and three stops through the API, each answered with the state.
[[ $(post 'reset?route=12&section=1') == 200 ]] || fail "reset: $(cat "$work/answer")"
for _ in 1 2 3; do [[ $(post forward) == 200 ]] || fail "forward: $(cat "$work/answer")"; done
row() { python3 -c 'import json,sys; print(json.load(open(sys.argv[1]))["row"])' "$1"; }
[[ $(row "$work/answer") == 4 ]] || fail "the last forward answered $(cat "$work/answer")"

# ---- /state is q58ctl status, byte for byte.
curl -s -m 10 "$base/state" >"$work/state.json" || fail "GET /state"
"$ctl_exe" status >"$work/status.json" || fail "q58ctl status"
cmp -s "$work/state.json" "$work/status.json" ||
    fail "/state differs from q58ctl status: $(cat "$work/state.json") / $(cat "$work/status.json")"

# The window's 1x client area, cut from the screen.
window_cut() { # OUT
    local shot=$work/screen.png
    xs_shot "$shot"
    convert "$shot" -crop "711x344+${px}+${py}" +repage -alpha off "$1"
}
# The window's shape cuts its four corner pixels, where the screen shows
# the desktop: they are left out of the comparison.
corners="point 0,0 point 710,0 point 0,343 point 710,343"
differing() {
    convert "$1" -fill black -draw "$corners" "$work/a.png"
    convert "$2" -fill black -draw "$corners" "$work/b.png"
    compare -metric AE "$work/a.png" "$work/b.png" null: 2>&1 | cut -d' ' -f1
}

# ---- /panel.png is the window's picture (taken again should a name scroll between the two).
panel_matches() {
    curl -s -m 10 -o "$artifacts/web_panel.png" "$base/panel.png" || return 1
    window_cut "$artifacts/web_window.png"
    [[ $(differing "$artifacts/web_panel.png" "$artifacts/web_window.png") == 0 ]]
}
xs_until 20 panel_matches ||
    fail "/panel.png differs from the window in $(differing "$artifacts/web_panel.png" "$artifacts/web_window.png") pixels"

# ---- The page in headless chromium shows the window's pixels at its top-left.
driver_port=$(free_port)
xs_spawn chromedriver --port="$driver_port" --allowed-ips=127.0.0.1 --log-path="$work/chromedriver.log"
page_matches() { # SHOT
    convert "$1" -crop 711x344+0+0 +repage -alpha off "$artifacts/web_page_cut.png"
    window_cut "$artifacts/web_window.png"
    [[ $(differing "$artifacts/web_page_cut.png" "$artifacts/web_window.png") == 0 ]]
}
ready='document.documentElement.dataset.row === "4" && document.documentElement.dataset.pending === "0" && Number(document.documentElement.dataset.frames) > 0'
# The driver runs the check after each shot of the page, in a shell of its own.
export -f page_matches window_cut differing xs_shot fail
export px py work artifacts corners
python3 "$here/lib/webdriver.py" "$driver_port" "$base/" "$ready" "$artifacts/web_page.png" \
    bash -c 'page_matches "$1"' check 2>"$work/driver.err" ||
    fail "the page differs from the window in $(differing "$artifacts/web_page_cut.png" "$artifacts/web_window.png") pixels $(cat "$work/driver.err")"
echo "web page: the page, /panel.png and the window agree at row 4; /state is q58ctl status"
