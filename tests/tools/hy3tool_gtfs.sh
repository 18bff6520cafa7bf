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
[ "$(cat summary.txt)" = "20.hy3, 20tp.csv, 20geo.csv: trip R20_1_0800, 4 stops, 4 ticket numbers, 0 stop pairs without a fare, 0 with more than one price, 4 of 4 stop names spoken by their reading" ] ||
    fail "summary: $(cat summary.txt)"
"$tool" check out 20 1 > check.txt || fail "check of the imported route: $(cat check.txt)"
[ "$(cat check.txt)" = "OK section 1 of 4: 灯台公園" ] || fail "check says $(cat check.txt)"
"$tool" dump out/20.hy3 | cut -d, -f2-6 > dump.csv
printf '%s\n' "stop_name,ticket_number,cell1,cell2,cell3" "灯台公園,1,0,0,0" "漁港前,2,210,0,0" \
    "港湾ターミナル,3,210,180,0" "中央駅前,4,240,210,210" > want.csv
cmp -s dump.csv want.csv || fail "fares of route 20: $(cat dump.csv)"
# Announcements say the names by the feed's readings; the fare data keeps them as written.
printf '%s\r\n' "このバスは、チュウオウエキマエ行きです。,0,0" "\"次は、ギョコウマエです。 Next, Fishing Port.\",1,1" \
    "\"次は、コウワンターミナルです。 Next, Port Terminal.\",1,1" \
    "\"次は、チュウオウエキマエです。 Next, Chuo Station.\",1,1" |
    iconv -f UTF-8 -t CP932 > want-tp.csv
cmp -s out/20tp.csv want-tp.csv || fail "announcements: $(iconv -f CP932 -t UTF-8 out/20tp.csv)"
# Where each stop is and when the trip calls there, one line per row.
printf '%s\n' "row,stop_id,lat,lon,arrival,departure" "1,S13,34.6320000,135.4400000,08:00:00,08:00:00" \
    "2,S12,34.6280000,135.4350000,08:04:00,08:04:00" "3,S11,34.6240000,135.4300000,08:08:00,08:08:00" \
    "4,S01,34.6000000,135.4000000,08:12:00,08:12:00" > want-geo.csv
cmp -s out/20geo.csv want-geo.csv || fail "geo file: $(cat out/20geo.csv)"

# The route as it will be spoken: the folder's reading table applied
# (longest first), each
# entry's runs marked ja or en; a bad line of the table is a warning.
mkdir spoken
cp out/20tp.csv spoken/20TP.CSV
printf '%s\r\n' "チュウオウ,ちゅーおー" "こうわん" "チュウオウエキマエ,チュウオウ駅前" | iconv -f UTF-8 -t CP932 > spoken/readings.csv
"$tool" announce spoken 020 > spoken.txt 2> spoken.err || fail "announce: $(cat spoken.err)"
printf '1\t%s\n2\t%s\t%s\n3\t%s\t%s\n4\t%s\t%s\n' "ja: このバスは、チュウオウ駅前行きです。" \
    "ja: 次は、ギョコウマエです。" "en: Next, Fishing Port." "ja: 次は、コウワンターミナルです。" "en: Next, Port Terminal." \
    "ja: 次は、チュウオウ駅前です。" "en: Next, Chuo Station." > want-spoken.txt
cmp -s spoken.txt want-spoken.txt || fail "announce says: $(cat spoken.txt)"
grep -q "readings.csv: warning: line 2: not 表記,よみ; skipped" spoken.err || fail "announce warnings: $(cat spoken.err)"
"$tool" announce spoken 21 > /dev/null 2>&1 && fail "announce of a route without a file"

# From the folder, with fare stages.
"$tool" gtfs import "$feed" --trip R10_0_0800 --route 10 --out out --group > grouped.txt || fail "import --group"
grep -q "6 stops, 3 ticket numbers" grouped.txt || fail "grouped summary: $(cat grouped.txt)"

# A loop: R20_1_0800 calls at 漁港前 again after 中央駅前. From 灯台公園 the
# feed has one price to 漁港前's zone, below the way there, and within that
# zone a lower one than from it to 中央駅前: each fall is warned of, naming
# row and ticket. With a second, higher price the way round takes it.
mkdir loop && cp "$feed"/*.txt loop/ && echo "R20_1_0800,08:16:00,08:16:00,S12,5" >> loop/stop_times.txt
"$tool" gtfs list loop | grep -q "R20_1_0800  5 (loop)" || fail "list does not mark the loop: $("$tool" gtfs list loop)"
"$tool" gtfs import loop --trip R20_1_0800 --route 21 --out out > loop.txt 2> loop.err || fail "import of the loop"
printf '%s\n' "hy3tool: loop: warning: row 5 (漁港前), ticket 1: the fare falls from 240 at the row before to 210" \
    "hy3tool: loop: warning: row 5 (漁港前), ticket 2: the fare falls from 210 at the row before to 180" \
    "hy3tool: loop: warning: row 5 (漁港前), ticket 3: the fare falls from 210 at the row before to 180" > want.err
cmp -s loop.err want.err || fail "fall warnings: $(cat loop.err)"
echo "F270,R20,Z6,Z5" >> loop/fare_rules.txt
"$tool" gtfs import loop --trip R20_1_0800 --route 21 --out out --force > loop.txt 2> loop.err || fail "import of the loop"
grep -qF "5 stops, 5 ticket numbers, 0 stop pairs without a fare, 3 with more than one price (each given the lowest not below the fare from the same stop at the stop before)" loop.txt ||
    fail "loop summary: $(cat loop.txt)"
grep -q "ticket 1:" loop.err && fail "warned of a fall the second price mends: $(cat loop.err)"
"$tool" dump out/21.hy3 | cut -d, -f2-4 | tail -4 | tr '\n' ' ' | grep -qxF "漁港前,2,210 港湾ターミナル,3,210 中央駅前,4,240 漁港前,5,270 " ||
    fail "loop fares: $("$tool" dump out/21.hy3)"

# A feed without a stop's position or the last stop's time: the route is
# made, with a warning naming why there is no geo file.
for bad in "S12,漁港前,,,Z5,0" "S12,漁港前,34.628000,135.435000,Z5,0"; do
    rm -rf nogeo && mkdir nogeo && cp "$feed"/*.txt nogeo/
    sed -i "s/^S12,.*/$bad/" nogeo/stops.txt
    sed -i 's/^R20_1_0800,08:12:00,08:12:00,S01,4/R20_1_0800,,,S01,4/' nogeo/stop_times.txt
    [[ $bad == *",,,"* ]] && sed -i 's/^R20_1_0800,,,S01,4/R20_1_0800,08:12:00,,S01,4/' nogeo/stop_times.txt
    rm -rf nogeo-out && mkdir nogeo-out
    "$tool" gtfs import nogeo --trip R20_1_0800 --route 22 --out nogeo-out > nogeo.txt 2> nogeo.err || fail "import without positions"
    grep -q "^22.hy3, 22tp.csv: trip" nogeo.txt || fail "summary without a geo file: $(cat nogeo.txt)"
    [ -e nogeo-out/22geo.csv ] && fail "a geo file without positions"
    case $bad in
    *",,,"*) want='no 22geo.csv (following by position or timetable): stop 2 ("S12") has no position' ;;
    *) want='no 22geo.csv (following by position or timetable): stop 4 ("S01") has no time' ;;
    esac
    grep -qF "$want" nogeo.err || fail "geo warning: $(cat nogeo.err)"
done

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
# Tables in two places of an archive: two copies of the feed, or a stray
# table beside a zipped folder. Which is the feed cannot be told.
python3 - "$feed" <<'PY'
import os, sys, zipfile
feed = sys.argv[1]
tables = sorted(n for n in os.listdir(feed) if n.endswith(".txt"))
with zipfile.ZipFile("two-folders.zip", "w") as z:
    for prefix in ("a/", "b/"):
        for n in tables:
            z.write(os.path.join(feed, n), prefix + n)
with zipfile.ZipFile("stray.zip", "w") as z:
    for n in tables:
        z.write(os.path.join(feed, n), "feed/" + n)
    z.write(os.path.join(feed, "stops.txt"), "stops.txt")
PY
refuse two-folders 'two-folders.zip: the archive holds feed tables in two places, "a/agency.txt" and "b/agency.txt"' \
    two-folders.zip --trip R10_0_0800
refuse stray-table 'stray.zip: the archive holds feed tables in two places, "feed/stops.txt" and "stops.txt"' \
    stray.zip --trip R10_0_0800
# Fares only in the newer tables: refused saying so; --no-fares imports
# names and announcements with every fare 0.
mkdir v2 && cp "$feed"/*.txt v2/ && rm v2/fare_attributes.txt v2/fare_rules.txt
printf 'fare_product_id,amount,currency\nP1,210,JPY\n' > v2/fare_products.txt
printf 'leg_group_id,fare_product_id\nL1,P1\n' > v2/fare_leg_rules.txt
refuse fares-v2 "fare_attributes.txt: missing: the feed gives its fares in the newer tables" v2 --trip R10_0_0800
mkdir nofares
"$tool" gtfs import v2 --trip R20_1_0800 --route 20 --out nofares --no-fares > nofares.txt || fail "import --no-fares"
grep -qF "4 stops, 4 ticket numbers, 6 stop pairs without a fare" nofares.txt || fail "--no-fares summary: $(cat nofares.txt)"
"$tool" check nofares 20 1 | grep -q "OK section 1 of 4: 灯台公園" || fail "--no-fares route"
[ -s nofares/20tp.csv ] || fail "--no-fares wrote no announcements"
# A table in Shift-JIS (its BOM dropped, which has no Shift-JIS form): refused
# saying so and how to convert it.
mkdir sjis && cp "$feed"/*.txt sjis/ && tail -c +4 "$feed/stops.txt" | iconv -f UTF-8 -t CP932 > sjis/stops.txt
refuse shift-jis "it reads as Shift-JIS" sjis --trip R10_0_0800
grep -qF "iconv -f CP932 -t UTF-8" bad-shift-jis.err || fail "no way to convert: $(cat bad-shift-jis.err)"

"$tool" gtfs import feed.zip --route 5 > /dev/null 2>&1; [ $? -eq 2 ] || fail "import without --trip: not a usage error"
"$tool" gtfs import feed.zip --trip R10_0_0800 --route 5a > /dev/null 2>&1; [ $? -eq 1 ] || fail "route 5a accepted"
# Routes the control panel can key: 0..99999, leading zeros allowed.
mkdir routes
for route in 100000 000000000000000000000000000123456; do
    "$tool" gtfs import feed.zip --trip R10_0_0800 --route $route --out routes > /dev/null 2> route.err
    [ $? -eq 1 ] && [ -z "$(ls -A routes)" ] || fail "route $route accepted"
    grep -qF "the emulator selects routes 0..99999" route.err || fail "route $route: $(cat route.err)"
done
"$tool" gtfs import feed.zip --trip R10_0_0800 --route 0099999 --out routes > /dev/null || fail "route 0099999 refused"
[ -e routes/99999.hy3 ] || fail "route 0099999 not written as 99999.hy3"

# --force over a symbolic link: the link is replaced by the file and said
# so; the file it pointed at stays as it was.
mkdir linked && echo "someone's notes" > notes.txt && ln -s ../notes.txt linked/20.hy3
"$tool" gtfs import feed.zip --trip R20_1_0800 --route 20 --out linked --force > linked.out 2>&1 || fail "import over a link"
grep -qF "20.hy3: replaced the symbolic link (to " linked.out || fail "the link's replacement not told: $(cat linked.out)"
[ -f linked/20.hy3 ] && [ ! -L linked/20.hy3 ] || fail "the link is still there"
[ "$(cat notes.txt)" = "someone's notes" ] || fail "the link's target was written"
"$tool" check linked 20 1 > /dev/null || fail "the file in the link's place is not the route"

checks_end "hy3tool gtfs"
