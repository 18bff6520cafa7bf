#!/bin/bash
# hy3tool end to end: dump and make round trip, refusals, bad files, check.
# Fixtures are made here with python3, not with the tool under test.
# usage: hy3tool.sh HY3TOOL TMPDIR
set -u
source "$(dirname "$0")/lib/checks.sh"
checks_start "$1" "$2"

# fixture.py WHAT OUT: writes a fare data file or a CSV.
cat > fixture.py <<'PY'
import struct, sys
what, out = sys.argv[1], sys.argv[2]
def rec(name, ticket, cells):
    b = name.encode("cp932")
    cells = cells + [0] * (150 - len(cells))
    return struct.pack("<H", len(b)) + b + struct.pack("<h", ticket) + struct.pack("<150h", *cells)
recs = [("中央駅前", 1, [0]), ("", 2, [180, -1]), ('本町,"東"口', 3, [200, 180, -32768] + [0] * 146 + [32767])]
def csv():
    lines = ["row,stop_name,ticket_number," + ",".join("cell%d" % k for k in range(1, 151))]
    for i, (n, t, c) in enumerate(recs, 1):
        c = c + [0] * (150 - len(c))
        q = '"' + n.replace('"', '""') + '"' if any(x in n for x in ',"\r\n') else n
        lines.append(",".join([str(i), q, str(t)] + [str(v) for v in c]))
    return "\n".join(lines) + "\n"
data = {
    "good": struct.pack("<h", len(recs)) + b"".join(rec(*r) for r in recs),
    "good.csv": csv().encode("utf-8"),
    # A spreadsheet export: BOM, CRLF, a blank trailing line, few cells.
    "sheet.csv": "\ufeffrow,stop_name,ticket_number,cell1\r\n1,本町,1,180\r\n2,\"駅\r\n前\",2\r\n\r\n".encode("utf-8"),
    "sheet": struct.pack("<h", 2) + rec("本町", 1, [180]) + rec("駅\r\n前", 2, []),
    "trailing": struct.pack("<h", 1) + rec("A", 1, []) + b"extra",
    "truncated": (struct.pack("<h", 2) + rec("A", 1, []) + rec("B", 2, []))[:-3],
    "negative": struct.pack("<h", -32768) + rec("A", 1, []),
    "longname": struct.pack("<hH", 1, 500) + b"AB",
    "short": b"\x01",
    "zero": struct.pack("<h", 0),
    "ten": struct.pack("<h", 10) + b"".join(rec("停留所%d" % k, k, [k]) for k in range(1, 11)),
    "many": struct.pack("<h", 302) + b"".join(rec("S%d" % k, k, []) for k in range(1, 303)),
}
open(out, "wb").write(data[what])
PY
for f in good good.csv sheet.csv sheet trailing truncated negative longname short zero ten many; do
    python3 fixture.py "$f" "$f" || exit 1
done

# Round trip, and the CSV as written independently.
"$tool" dump good > dumped.csv 2> dump.err || fail "dump of a good file"
cmp -s dumped.csv good.csv || fail "dump differs from the expected CSV"
[ -s dump.err ] && fail "dump of a good file wrote to stderr: $(cat dump.err)"
"$tool" make dumped.csv remade || fail "make from a dump"
cmp -s remade good || fail "make after dump is not byte for byte"
"$tool" make sheet.csv sheet.out || fail "make from a spreadsheet export"
cmp -s sheet.out sheet || fail "BOM, CRLF and missing cells not read as expected"
"$tool" dump trailing > trailing.csv 2> /dev/null || fail "dump ignores trailing bytes"
[ "$(wc -l < trailing.csv)" = 2 ] || fail "trailing bytes made a record"
"$tool" dump many > many.csv || fail "dump of 302 records"
[ "$(wc -l < many.csv)" = 303 ] || fail "not every record of 302 dumped"

# Not regular files: refused at once, never waited on (a FIFO with no writer
# would hold an ordinary open for ever), and nothing written through them.
mkfifo pipe.hy3 pipe.csv
timeout 10 "$tool" dump pipe.hy3 > /dev/null 2> pipe.err
[ $? -eq 1 ] && grep -qF "pipe.hy3: not a regular file" pipe.err || fail "dump of a FIFO: $(cat pipe.err)"
timeout 10 "$tool" make pipe.csv pipe.out > /dev/null 2> pipe.err
[ $? -eq 1 ] && grep -qF "pipe.csv: not a regular file" pipe.err || fail "make from a FIFO: $(cat pipe.err)"
timeout 10 "$tool" make good.csv pipe.hy3 > /dev/null 2> pipe.err
[ $? -eq 1 ] && [ -p pipe.hy3 ] && grep -qF "pipe.hy3: not a regular file" pipe.err || fail "make over a FIFO: $(cat pipe.err)"
mkdir -p fifo-route && mkfifo fifo-route/12.hy3
out=$(timeout 10 "$tool" check fifo-route 12 1)
[ $? -eq 1 ] && [[ $out == *"ファイルではありません"* ]] || fail "check of a FIFO: $out"

# Refusals: non-zero, one line naming the place, nothing written.
header="row,stop_name,ticket_number,cell1"
refuse() { # NAME CSV-TEXT EXPECTED-IN-MESSAGE
    printf '%s\n%b' "$header" "$2" > "refuse-$1.csv"
    if "$tool" make "refuse-$1.csv" "refuse-$1.hy3" 2> "refuse-$1.err"; then
        fail "make accepted $1"
    fi
    [ -e "refuse-$1.hy3" ] && fail "make $1 left an output file"
    [ "$(wc -l < "refuse-$1.err")" = 1 ] || fail "make $1: not one line on stderr"
    grep -q -- "$3" "refuse-$1.err" || fail "make $1: message lacks '$3': $(cat "refuse-$1.err")"
}
refuse badname '1,A,1,0\n2,駅\xf0\x9f\x98\x80,2,0\n' 'line 3 (record 2), column 2'
refuse range '1,A,1,32768\n' 'column 4 (cell1)'
refuse negrange '1,A,-32769\n' 'column 3 (ticket_number)'
refuse quoting '1,"A"B,1\n' 'line 2, column 2'
refuse unterminated '1,"AB,1\n' 'never ends'
refuse nonnumeric '1,A,12a\n' 'not a whole number'
refuse fields "1,A,1$(printf ',0%.0s' $(seq 151))\n" 'line 2, column 154: more than 153 fields'
refuse headeronly '' 'no stop line'
# Hostile sizes: 10 MiB of blank lines and a line of a million commas.
python3 -c 'import sys; open(sys.argv[1], "wb").write(b"\n" * (10 << 20))' blank.csv
python3 -c 'import sys; open(sys.argv[1], "wb").write(b"1,A,1" + b"," * (1 << 20) + b"\n")' commas.csv
for f in blank commas; do
    "$tool" make "$f.csv" "$f.hy3" 2> "$f.err" && fail "make accepted $f.csv"
    [ -e "$f.hy3" ] && fail "make $f.csv left an output file"
    [ "$(wc -l < "$f.err")" = 1 ] || fail "make $f.csv: not one line on stderr"
done
grep -q 'no stop line' blank.err || fail "blank lines: $(cat blank.err)"
grep -q 'column 154: more than 153 fields' commas.err || fail "a million commas: $(cat commas.err)"
cp good keep.hy3
printf '%s\n1,A,x\n' "$header" > over.csv
"$tool" make over.csv keep.hy3 2> /dev/null && fail "make accepted over.csv"
cmp -s keep.hy3 good || fail "a refused make changed an existing file"

# Bad files: non-zero, exactly one line on stderr, no crash.
for f in missing truncated negative longname short; do
    "$tool" dump "$f" > /dev/null 2> "$f.err"
    rc=$?
    [ $rc -ne 0 ] && [ $rc -lt 128 ] || fail "dump $f: exit $rc"
    [ "$(wc -l < "$f.err")" = 1 ] || fail "dump $f: not one line on stderr"
done

# What the reset would say.
mkdir -p route && cp ten route/12.hy3 && cp zero route/3.hy3 && cp many route/7.hy3 && cp truncated route/8.hy3
expect() { # EXPECTED-STATUS EXPECTED-OUTPUT ARGS...
    local status=$1 want=$2
    shift 2
    local got
    got=$("$tool" check "$@")
    local rc=$?
    [ "$rc" = "$status" ] || fail "check $*: exit $rc, not $status"
    [ "$got" = "$want" ] || fail "check $*: got '$got', not '$want'"
}
expect 0 "OK section 9 of 10: 停留所9" route 00012 9
expect 0 "OK section 1 of 10: 停留所1" route/12.hy3 12 000
expect 0 "OK section 1 of 10: 停留所1" route 12 ""
expect 1 $'指定した区間はデータの数よりも多いです...\r\n  解決法：正しい区間を入力して下さい.' route 12 10
expect 1 $'指定した区間はデータの数よりも多いです...\r\n  解決法：正しい区間を入力して下さい.' route 12 999
expect 1 "指定した系統はデータの数が0(未登録)の可能性があります..." route 00003 1
expect 1 "指定した系統のデータがありません..." route 99 1
expect 1 "運賃表の範囲外です (行 302, 列 1; 行は 1..301, 列は 1..152)" route 7 1
expect 1 "運賃データが 2 件目の運賃の途中で終わっています" route 8 1

checks_end "hy3tool"
