#!/bin/bash
# The voices fetch against a registry that accepts connections and never
# answers: it gives up within its bound and leaves speech to espeak-ng.
# usage: voices_offline.sh SOURCE-DIR TMPDIR
set -u
src=$1
tmp=$2
rm -rf "$tmp" && mkdir -p "$tmp" || exit 1
command -v npm >/dev/null || { echo "SKIP: no npm"; exit 0; }

# A silent registry: listens, accepts, reads, never replies.
python3 - "$tmp/port" <<'PY' &
import socket, sys, time
s = socket.socket()
s.bind(("127.0.0.1", 0))
s.listen(16)
open(sys.argv[1], "w").write(str(s.getsockname()[1]))
held = []
while True:
    c, _ = s.accept()
    held.append(c)
PY
server=$!
trap 'kill $server 2>/dev/null' EXIT
for _ in $(seq 100); do [ -s "$tmp/port" ] && break; sleep 0.1; done
[ -s "$tmp/port" ] || { echo "FAIL: the silent registry did not start"; exit 1; }

# The outer timeout only catches a hang; the fetch's own bound is 3 s.
Q58_VOICES_TIMEOUT=3 npm_config_registry="http://127.0.0.1:$(cat "$tmp/port")/" \
  npm_config_cache="$tmp/npm-cache" npm_config_prefer_online=true \
  timeout 120 bash "$src/tools/fetch-voices.sh" "$tmp/voices" >"$tmp/out" 2>&1
rc=$?
cat "$tmp/out"
[ $rc -eq 124 ] && { echo "FAIL: the fetch hung on a silent registry"; exit 1; }
[ $rc -eq 0 ] || { echo "FAIL: the fetch exited $rc"; exit 1; }
grep -q "speech falls back to espeak-ng" "$tmp/out" || { echo "FAIL: no word of the espeak-ng fallback"; exit 1; }
ls "$tmp/voices"/*.htsvoice >/dev/null 2>&1 && { echo "FAIL: voices from nowhere"; exit 1; }
echo "voices fetch: bounded on a silent registry"
