#!/bin/bash
# hy3tool gtfs end to end: list and import from the sample feed as a folder
# and as a zip, the files the emulator reads, refusals that write nothing,
# --force, and damaged archives. Zips are made here with python3.
# usage: hy3tool_gtfs.sh HY3TOOL SAMPLE-FEED-FOLDER TMPDIR
set -u
source "$(dirname "$0")/lib/checks.sh"
feed=$(realpath "$2")
checks_start "$1" "$3"

# zip.py OUT FOLDER [SUBFOLDER]: the folder's .txt files zipped, optionally under a folder name.
cat > zip.py <<'PY'
import os, sys, zipfile
out, folder = sys.argv[1], sys.argv[2]
prefix = sys.argv[3] + "/" if len(sys.argv) > 3 else ""
with zipfile.ZipFile(out, "w", zipfile.ZIP_DEFLATED) as z:
    for n in sorted(os.listdir(folder)):
        if n.endswith(".txt"):
            z.write(os.path.join(folder, n), prefix + n)
PY
python3 zip.py feed.zip "$feed" || exit 1
python3 zip.py nested.zip "$feed" feed || exit 1

# Listing: one line per pattern, the same from the folder and the zip.
"$tool" gtfs list "$feed" > list-folder.txt || fail "list of the folder"
"$tool" gtfs list feed.zip > list-zip.txt || fail "list of the zip"
cmp -s list-folder.txt list-zip.txt || fail "folder and zip list differently"
[ "$(wc -l < list-zip.txt)" = 5 ] || fail "not a header and four patterns: $(cat list-zip.txt)"
# Columns line up in a terminal, full-width characters taking two places.
grep -qxF "R10    10 中央駅前～緑ヶ丘団地  1          R10_1_0800  6      緑ヶ丘団地 → 中央駅前" list-zip.txt ||
    fail "no line for route R10 direction 1: $(cat list-zip.txt)"
"$tool" gtfs list feed.zip --json > list.json || fail "list --json"
python3 -c 'import json,sys; d=json.load(open("list.json")); assert len(d)==4 and d[2]["trip_id"]=="R20_0_0800" and d[2]["stops"]==4, d' ||
    fail "list --json is not the patterns"
"$tool" gtfs list nested.zip > list-nested.txt || fail "list of a zip with a folder inside"
cmp -s list-nested.txt list-zip.txt || fail "a zip with a folder inside lists differently"

# Import: both files, in the emulator's formats, a one-line summary.
mkdir out
"$tool" gtfs import feed.zip --trip R20_1_0800 --route 0020 --out out > summary.txt || fail "import"
[ "$(cat summary.txt)" = "20.hy3, 20tp.csv: trip R20_1_0800, 4 stops, 4 ticket numbers, 0 stop pairs without a fare" ] ||
    fail "summary: $(cat summary.txt)"
"$tool" check out 20 1 > check.txt || fail "check of the imported route: $(cat check.txt)"
[ "$(cat check.txt)" = "OK section 1 of 4: 灯台公園" ] || fail "check says $(cat check.txt)"
"$tool" dump out/20.hy3 | cut -d, -f2-6 > dump.csv
printf '%s\n' "stop_name,ticket_number,cell1,cell2,cell3" "灯台公園,1,0,0,0" "漁港前,2,210,0,0" \
    "港湾ターミナル,3,210,180,0" "中央駅前,4,240,210,210" > want.csv
cmp -s dump.csv want.csv || fail "fares of route 20: $(cat dump.csv)"
printf '%s\r\n' "このバスは、中央駅前行きです。,0,0" "\"次は、漁港前です。 Next, Fishing Port.\",1,1" \
    "\"次は、港湾ターミナルです。 Next, Port Terminal.\",1,1" "\"次は、中央駅前です。 Next, Chuo Station.\",1,1" |
    iconv -f UTF-8 -t CP932 > want-tp.csv
cmp -s out/20tp.csv want-tp.csv || fail "announcements: $(iconv -f CP932 -t UTF-8 out/20tp.csv)"

# From the folder, with fare stages.
"$tool" gtfs import "$feed" --trip R10_0_0800 --route 10 --out out --group > grouped.txt || fail "import --group"
grep -q "6 stops, 3 ticket numbers" grouped.txt || fail "grouped summary: $(cat grouped.txt)"

# Never over an existing file without --force; with it, both are replaced.
cp out/20.hy3 keep.hy3
echo "old" > out/20tp.csv
"$tool" gtfs import feed.zip --trip R20_0_0800 --route 20 --out out > /dev/null 2> exists.err && fail "import replaced without --force"
grep -q "20.hy3: already there" exists.err || fail "refusal message: $(cat exists.err)"
cmp -s out/20.hy3 keep.hy3 || fail "a refused import changed 20.hy3"
[ "$(cat out/20tp.csv)" = old ] || fail "a refused import changed 20tp.csv"
rm out/20.hy3
"$tool" gtfs import feed.zip --trip R20_0_0800 --route 20 --out out > /dev/null 2>&1 && fail "import replaced 20tp.csv alone"
[ -e out/20.hy3 ] && fail "import wrote 20.hy3 though 20tp.csv was there"
"$tool" gtfs import feed.zip --trip R20_0_0800 --route 20 --out out --force > /dev/null || fail "import --force"
"$tool" check out 20 1 | grep -q "OK section 1 of 4: 中央駅前" || fail "--force did not replace the route"
cmp -s out/20tp.csv want-tp.csv && fail "--force did not replace the announcements"

# Bad feeds and archives: one line naming the place, non-zero, nothing written.
refuse() { # NAME EXPECTED-IN-MESSAGE FEED ARGS...
    local name=$1 want=$2
    shift 2
    mkdir "bad-$name"
    "$tool" gtfs import "$@" --route 5 --out "bad-$name" > /dev/null 2> "bad-$name.err"
    local rc=$?
    [ $rc -eq 1 ] || fail "$name: exit $rc"
    [ -z "$(ls -A "bad-$name")" ] && [ "$(wc -l < "bad-$name.err")" = 1 ] || fail "$name: wrote a file or not one line"
    grep -qF -- "$want" "bad-$name.err" || fail "$name: message lacks '$want': $(cat "bad-$name.err")"
}
refuse unknown-trip 'feed.zip: trips.txt: no trip "X1"' feed.zip --trip X1
head -c 1000 feed.zip > cut.zip
refuse cut-zip "cut.zip: not a zip archive that can be read" cut.zip --trip R10_0_0800
echo "not a zip" > text.zip
refuse not-zip "text.zip: not a zip archive that can be read" text.zip --trip R10_0_0800
# A stored member with one byte changed: the checksum tells.
python3 - <<'PY'
import zipfile
data = open("feed.zip", "rb").read()
with zipfile.ZipFile("stored.zip", "w", zipfile.ZIP_STORED) as z:
    for n in zipfile.ZipFile("feed.zip").namelist():
        z.writestr(n, zipfile.ZipFile("feed.zip").read(n))
b = bytearray(open("stored.zip", "rb").read())
i = b.find("S12,漁港前".encode())
b[i + 5] ^= 1
open("damaged.zip", "wb").write(bytes(b))
PY
refuse damaged-member "damaged.zip: stops.txt: damaged in the archive" damaged.zip --trip R10_0_0800
# A member whose entries claim 900 MB: refused without unpacking that much.
python3 - <<'PY'
import struct
b = bytearray(open("stored.zip", "rb").read())
for sig, at in ((b"PK\x03\x04", 22), (b"PK\x01\x02", 24)):
    i = b.find(sig)
    while i >= 0:
        name_at = i + (30 if sig == b"PK\x03\x04" else 46)
        if b[name_at:name_at + 9] == b"stops.txt":
            b[i + at:i + at + 4] = struct.pack("<I", 900_000_000)
        i = b.find(sig, i + 4)
open("claims.zip", "wb").write(bytes(b))
PY
refuse claims-too-much "claims.zip: stops.txt: damaged in the archive" claims.zip --trip R10_0_0800
mkdir quote && cp "$feed"/*.txt quote/ && printf 'fare_id,price\nF180,"180\n' > quote/fare_attributes.txt
refuse unclosed-quote "fare_attributes.txt: line 2, column 2 (price): a quoted field that never ends" quote --trip R10_0_0800
refuse no-feed "missing-feed: no such file or folder" missing-feed --trip R10_0_0800

"$tool" gtfs import feed.zip --route 5 > /dev/null 2>&1; [ $? -eq 2 ] || fail "import without --trip: not a usage error"
"$tool" gtfs import feed.zip --trip R10_0_0800 --route 5a > /dev/null 2>&1; [ $? -eq 1 ] || fail "route 5a accepted"

# --force over a symbolic link: the link is replaced by the file and said
# so; the file it pointed at stays as it was.
mkdir linked && echo "someone's notes" > notes.txt && ln -s ../notes.txt linked/20.hy3
"$tool" gtfs import feed.zip --trip R20_1_0800 --route 20 --out linked --force > linked.out 2>&1 || fail "import over a link"
grep -qF "20.hy3: replaced the symbolic link (to " linked.out || fail "the link's replacement not told: $(cat linked.out)"
[ -f linked/20.hy3 ] && [ ! -L linked/20.hy3 ] || fail "the link is still there"
[ "$(cat notes.txt)" = "someone's notes" ] || fail "the link's target was written"
"$tool" check linked 20 1 > /dev/null || fail "the file in the link's place is not the route"

checks_end "hy3tool gtfs"
