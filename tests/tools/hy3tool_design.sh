#!/bin/bash
# hy3tool design: the summary of a good design, and for a refused one the
# line and the reason the options page puts in its message's details.
# Fixtures are made here; the good ones are the bundled samples.
# usage: hy3tool_design.sh HY3TOOL SAMPLES TMPDIR
set -u
source "$(dirname "$0")/lib/checks.sh"
samples=$(realpath "$2")
checks_start "$1" "$3"

# expect STATUS STDOUT STDERR ARGS...
expect() {
    local status=$1 want_out=$2 want_err=$3
    shift 3
    "$tool" design "$@" > out 2> err
    local rc=$?
    [ "$rc" = "$status" ] || fail "design $*: exit $rc, not $status"
    [ "$(cat out)" = "$want_out" ] || fail "design $*: printed '$(cat out)', not '$want_out'"
    [ "$(cat err)" = "$want_err" ] || fail "design $*: said '$(cat err)', not '$want_err'"
}

expect 0 "$samples/plain.4SP: OK: 224 x 112, 11 items (7 text, 2 line, 2 box, 0 barcode), 0 companies" "" \
    "$samples/plain.4SP"
expect 0 "$samples/barcode.4SP: OK: 228 x 112, 12 items (8 text, 1 line, 1 box, 2 barcode), 2 companies" "" \
    "$samples/barcode.4SP"

python3 - <<'PY'
head = ("ticket-design 1\n[properties]\nPreviewWidth = 100\nPreviewHeight = 50\n"
        + "".join(f"{key} = 0\n" for key in
                  ("DatePrint", "TimePrint", "RoutePrint", "StopNamePrint", "BarcodePrint", "CompanyCount")))
files = {
    "text.4SP": "hello\n",
    "width.4SP": "ticket-design 1\n[properties]\nPreviewWidth = 5\n",
    "key.4SP": head + "Colour = 1\n",
    "item.4SP": head + "\n[text]\nbox = 0 0 10 10\ntext = {nowhere}\n",
    "outside.4SP": head + "[box]\nbox = 90 40 20 20\n",
    "big.4SP": head + "#" * (300 * 1024) + "\n",
}
for name, text in files.items():
    open(name, "w", encoding="utf-8").write(text)
open("latin1.4SP", "wb").write(head.encode() + b"[notes]\ncaf\xe9\n")
PY
expect 1 "" "text.4SP:1: not a ticket design" text.4SP
expect 1 "" "width.4SP:3: PreviewWidth must be 16..1024" width.4SP
expect 1 "" "key.4SP:11: unknown key Colour" key.4SP
expect 1 "" "item.4SP:14: unknown field {nowhere}" item.4SP
expect 1 "" "outside.4SP:11: item reaches outside the ticket" outside.4SP
expect 1 "" "latin1.4SP:12: not UTF-8 text" latin1.4SP
expect 1 "" "big.4SP: file larger than 262144 bytes" big.4SP
mkdir folder.4SP
expect 1 "" "folder.4SP: not a regular file" folder.4SP
expect 1 "" "absent.4SP: no such file" absent.4SP
expect 2 "" "$("$tool" 2>&1)" text.4SP key.4SP

checks_end "hy3tool design"
