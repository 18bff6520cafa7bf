#!/bin/bash
# cmake --install into a scratch prefix: the tree, a working installed
# hy3tool on the installed sample route, the desktop entry and the icons.
# usage: install.sh CMAKE BUILD-DIR PREFIX
set -u
cmake=$1
build=$2
prefix=$3
rm -rf "$prefix" && mkdir -p "$prefix" || exit 1
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

"$cmake" --install "$build" --prefix "$prefix" >"$prefix.log" 2>&1 || { cat "$prefix.log"; echo "FAIL: cmake --install"; exit 1; }

for f in bin/Q58 bin/hy3tool bin/q58-route-editor share/man/man1/q58-route-editor.1.gz \
  share/applications/q58-route-editor.desktop \
  share/q58/samples/12.hy3 share/q58/samples/12tp.csv share/q58/samples/Q58.sample.in4 \
  share/q58/samples/gtfs/stops.txt \
  share/metainfo/q58.metainfo.xml share/man/man1/Q58.1.gz share/man/man1/hy3tool.1.gz \
  share/applications/q58.desktop \
  share/icons/hicolor/scalable/apps/q58.svg share/icons/hicolor/256x256/apps/q58.png; do
  [ -f "$prefix/$f" ] || fail "missing $f"
done
for f in bin/Q58 bin/hy3tool bin/q58-route-editor; do
  [ -x "$prefix/$f" ] || fail "$f is not executable"
done
# The sound module, where the installed program looks for it.
module=$(strings "$prefix/bin/Q58" | grep -m1 '^\.\./.*/q58-sound\.so$')
if [ -z "$module" ] || [ ! -f "$prefix/bin/$module" ]; then
  fail "sound module not installed where bin/Q58 looks (${module:-no path in bin/Q58})"
fi
ls "$prefix"/share/q58/samples/*.4SP >/dev/null 2>&1 || fail "no ticket design among the samples"
ls "$prefix"/share/q58/samples/sounds/*.wav >/dev/null 2>&1 || fail "no sample sound"
src=$(cd "$(dirname "$0")/../.." && pwd)
if ls "$src"/third_party/voices/*.htsvoice >/dev/null 2>&1; then
  ls "$prefix"/share/q58/voices/*.htsvoice >/dev/null 2>&1 || fail "voices not installed"
  ls "$prefix"/share/q58/voices/*COPYING* >/dev/null 2>&1 || fail "voice licences not installed"
fi

# The installed tool reads the installed route.
out=$("$prefix/bin/hy3tool" check "$prefix/share/q58/samples/12.hy3" 12 1 2>&1) || fail "installed hy3tool check: $out"

for desktop in "$prefix"/share/applications/*.desktop; do
  if command -v desktop-file-validate >/dev/null; then
    msg=$(desktop-file-validate --no-hints "$desktop" 2>&1) || fail "desktop-file-validate: $msg"
    [ -z "$msg" ] || fail "desktop-file-validate: $msg"
  else
    echo "SKIP: desktop-file-validate not installed (desktop-file-utils)"
  fi
  exec_name=$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$desktop")
  [ -x "$prefix/bin/$exec_name" ] || fail "$(basename "$desktop"): Exec=$exec_name is not an installed program"
  icon=$(sed -n 's/^Icon=//p' "$desktop")
  [ -f "$prefix/share/icons/hicolor/256x256/apps/$icon.png" ] || fail "$(basename "$desktop"): Icon=$icon has no installed picture"
done

# The raster icon is really 256 x 256.
size=$(python3 -c '
import struct, sys
b = open(sys.argv[1], "rb").read(24)
print("%dx%d" % struct.unpack(">II", b[16:24]) if b[:8] == b"\x89PNG\r\n\x1a\n" else "not a PNG")
' "$prefix/share/icons/hicolor/256x256/apps/q58.png")
[ "$size" = 256x256 ] || fail "icon is $size"

if ((failures)); then
  echo "$failures failure(s)"
  exit 1
fi
echo "install tree OK"
