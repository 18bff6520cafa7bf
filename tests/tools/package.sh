#!/bin/bash
# The Debian package made with CPack from the build: its control data, its
# files (programs, each with a manual page, samples, voices with their
# licences, desktop entry, metainfo, icons, copyright), lintian's errors, and
# a dependency for every system file the program opens at run time.
# usage: package.sh CPACK BUILD-DIR OUT-DIR   (leaves OUT-DIR/q58_*.deb)
set -u
cpack=$1
build=$2
out=$3
src=$(cd "$(dirname "$0")/../.." && pwd)
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
for tool in dpkg-deb dpkg-shlibdeps; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool not installed (dpkg-dev)"; exit 77; }
done

rm -rf "$out" && mkdir -p "$out" || exit 1
(cd "$build" && "$cpack" -G DEB -B "$out" >"$out/cpack.log" 2>&1) || { cat "$out/cpack.log"; echo "FAIL: cpack"; exit 1; }
rm -rf "$out/_CPack_Packages"
deb=$(ls "$out"/q58_*.deb 2>/dev/null)
[ -f "$deb" ] || { echo "FAIL: no q58_*.deb in $out"; exit 1; }
echo "package: $deb"

# Control data.
field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = q58 ] || fail "Package: $(field Package)"
version=$(sed -n 's/^project(Q58 VERSION \([0-9.]*\).*/\1/p' "$src/CMakeLists.txt")
[ "$(field Version)" = "$version" ] || fail "Version: $(field Version), project $version"
[ "$(field Architecture)" = "$(dpkg --print-architecture)" ] || fail "Architecture: $(field Architecture)"
depends=$(field Depends)
depends_on() { tr ',' '\n' <<<"$depends" | sed 's/^ *//; s/ .*//' | grep -qx "$1"; }
# From the binaries (shlibdeps), not written by hand.
for p in libqt6widgets6 libsdl2-mixer-2.0-0 libfluidsynth3 libespeak-ng1 libmecab2; do
  depends_on "$p" || fail "no dependency on $p (shlibdeps): $depends"
done

root=$out/root
mkdir -p "$root" && dpkg-deb -x "$deb" "$root" || exit 1
dpkg-deb -c "$deb" | awk '{print $6}' | sed 's|^\./||' >"$out/files"
has() { grep -qx "$1" "$out/files" || fail "missing $1"; }
for f in usr/bin/Q58 usr/bin/hy3tool usr/bin/q58ctl usr/share/applications/q58.desktop usr/share/metainfo/q58.metainfo.xml \
  usr/share/icons/hicolor/scalable/apps/q58.svg usr/share/icons/hicolor/256x256/apps/q58.png \
  usr/share/q58/samples/12.hy3 usr/share/q58/samples/12tp.csv usr/share/q58/samples/Q58.sample.in4 \
  usr/share/doc/q58/copyright usr/share/doc/q58/changelog.gz usr/share/doc/q58/credits.md usr/share/doc/q58/web.md usr/share/doc/q58/follow.md; do
  has "$f"
done
grep -q '^usr/local/' "$out/files" && fail "files under /usr/local"
grep -q '^usr/lib/.*q58/q58-sound\.so$' "$out/files" || fail "no sound module"
grep -q '^usr/share/q58/samples/sounds/.*\.wav$' "$out/files" || fail "no sample sound"
grep -q '^usr/share/q58/samples/panels/' "$out/files" || fail "no panel picture"
grep -q '^usr/share/q58/samples/.*\.4SP$' "$out/files" || fail "no ticket design"
if ls "$src"/third_party/voices/*.htsvoice >/dev/null 2>&1; then
  for v in "$src"/third_party/voices/*; do has "usr/share/q58/voices/$(basename "$v")"; done
else
  echo "note: no voices in third_party/voices, none packaged"
fi

# The installed sample settings point at the installed samples.
strings "$root/usr/share/q58/samples/Q58.sample.in4" | grep -q '^/usr/share/q58/samples' ||
  fail "Q58.sample.in4 does not point at /usr/share/q58/samples"

# Every program has a manual page that man reads without a warning.
for exe in $(grep '^usr/bin/.' "$out/files"); do
  name=$(basename "$exe")
  page=$(grep -E "^usr/share/man/man[1-8]/$name\.[1-8]\.gz$" "$out/files" | head -1)
  if [ -z "$page" ]; then fail "no manual page for $name (add docs/man/$name.1)"; continue; fi
  if command -v man >/dev/null; then
    msg=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$root/$page" 2>&1 >/dev/null)
    [ -z "$msg" ] || fail "man $page: $msg"
    LC_ALL=C.UTF-8 man -l "$root/$page" 2>/dev/null | grep -q "^NAME" || fail "man $page has no NAME section"
  fi
done

# The software centre entry and the desktop entry.
meta=$root/usr/share/metainfo/q58.metainfo.xml
if command -v appstreamcli >/dev/null; then
  # The id stays the desktop entry's name: the project owns no domain to
  # make a reverse-DNS id from.
  msg=$(appstreamcli validate --no-net --override=cid-desktopapp-is-not-rdns=info "$meta" 2>&1) ||
    fail "appstreamcli validate: $msg"
else
  echo "SKIP: appstreamcli not installed (appstream)"
fi
launch=$(sed -n 's|.*<launchable type="desktop-id">\(.*\)</launchable>.*|\1|p' "$meta")
has "usr/share/applications/$launch"
for b in $(sed -n 's|.*<binary>\(.*\)</binary>.*|\1|p' "$meta"); do has "usr/bin/$b"; done
grep -q '<description>' "$meta" && grep -q '<p xml:lang="ja">' "$meta" || fail "metainfo lacks an English or Japanese description"
grep -q '<content_rating type="oars-1.1"' "$meta" || fail "metainfo has no OARS content rating"
if command -v desktop-file-validate >/dev/null; then
  msg=$(desktop-file-validate --no-hints "$root/usr/share/applications/q58.desktop" 2>&1)
  [ -z "$msg" ] || fail "desktop-file-validate: $msg"
fi

# Machine-readable copyright: every voice is under a stanza of its own and
# every licence named has its text.
copyright=$root/usr/share/doc/q58/copyright
head -1 "$copyright" | grep -q '^Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' ||
  fail "copyright is not in the machine-readable format"
python3 - "$copyright" "$out/files" <<'PY' || fail "copyright does not cover every file"
import fnmatch, sys
paras = [p for p in open(sys.argv[1], encoding="utf-8").read().split("\n\n") if p.strip()]
def fields(p):
    d, key = {}, None
    for line in p.splitlines():
        if line[:1] in (" ", "\t") and key:
            d[key] += "\n" + line.strip()
        elif ":" in line:
            key, _, v = line.partition(":")
            d[key] = v.strip()
    return d
ps = [fields(p) for p in paras]
files = [p for p in ps if "Files" in p]
texts = {p["License"].split("\n")[0] for p in ps if "Files" not in p and "License" in p and "\n" in p["License"]}
bad = 0
for p in files:
    name = p.get("License", "").split("\n")[0]
    if name not in texts:
        print("licence without its text:", name); bad += 1
for f in open(sys.argv[2]).read().split():
    if f.endswith("/") or not f.startswith("usr/"):
        continue
    match = None
    for p in files:  # the last matching stanza wins
        if any(fnmatch.fnmatchcase(f, g) for g in p["Files"].split()):
            match = p
    if f.startswith("usr/share/q58/voices/") and (match is None or match["Files"].strip() == "*"):
        print("voice file under the project's own stanza:", f); bad += 1
sys.exit(1 if bad else 0)
PY
for v in "$root"/usr/share/q58/voices/*.htsvoice; do
  [ -e "$v" ] || break
  grep -q "$(basename "$v" .htsvoice | sed 's/_.*//')" "$src/docs/credits.md" || fail "credits.md does not name $(basename "$v")"
done

# Every system file the program opens at run time (paths in the binary) and
# every face it asks for belongs to a package it depends on.
owner_in_depends() { # path what
  local real pkg
  real=$(readlink -f "$1")
  pkg=$(dpkg -S "$real" 2>/dev/null | head -1 | cut -d: -f1)
  if [ -z "$pkg" ]; then echo "note: $2 $1 is not from a package here"; return; fi
  depends_on "$pkg" || fail "$2 $1 comes from $pkg, which is not a dependency"
}
paths=$({ strings -n 8 "$root/usr/bin/Q58"; strings -e l -n 8 "$root/usr/bin/Q58"; } |
  grep -oE '/(usr|var)/(bin|share|lib)/[A-Za-z0-9_.+/-]+' | grep -v '^/usr/share/q58\|^/usr/local/' | sort -u)
[ -n "$paths" ] || fail "found no run-time paths in the binary"
for p in $paths; do
  [ -e "$p" ] && owner_in_depends "$p" "run-time file"
done
# No packaged binary names a path outside the install prefix and the
# system's own places (D-Bus object paths start with /org/): a build or
# source folder compiled in would let whoever can write it run code in every
# user's program. The build and source folders are looked for anywhere in a
# string, other paths at a string's start.
strays=""
while IFS= read -r bin; do
  found=$({ strings -n 4 "$bin"; strings -e l -n 4 "$bin"; } |
    grep -oE '^/[A-Za-z0-9_.+-]+(/[A-Za-z0-9_.+-]+)+' |
    grep -vE '^/(usr|lib|lib64|proc|dev|etc|var|run|sys|tmp|org)/' | sort -u)
  src_or_build=$({ strings -n 4 "$bin"; strings -e l -n 4 "$bin"; } | grep -F -e "$src" -e "$build" | sort -u)
  [ -z "$found$src_or_build" ] || strays+="${bin#"$root"}: $(echo $found $src_or_build)"$'\n'
done < <(find "$root" -type f \( -perm -u+x -o -name '*.so' \) -exec sh -c 'head -c 4 "$1" | grep -q ELF' _ {} \; -print)
if [ -n "$strays" ] && grep -q '^Q58_SANITIZE:BOOL=ON' "$build/CMakeCache.txt" 2>/dev/null; then
  # GCC 12's AddressSanitizer records each global's source file without the
  # prefix map; a sanitizer build is for the tests, never for users.
  echo "note: a sanitizer build names its sources in the binaries (not checked)"
elif [ -n "$strays" ]; then
  fail "paths outside the install prefix in the binaries:"$'\n'"$strays"
fi

if command -v fc-match >/dev/null; then
  for family in IPAGothic IPAMincho IPAPGothic "DSEG7 Classic" "DSEG7 Modern" "DSEG7 Classic Mini"; do
    got=$(fc-match -f '%{family[0]}|%{file}' "$family")
    [ "${got%%|*}" = "$family" ] || { fail "face $family not installed here (got ${got%%|*})"; continue; }
    owner_in_depends "${got#*|}" "face $family"
  done
fi

if command -v lintian >/dev/null; then
  lintian --fail-on error --tag-display-limit 0 "$deb" >"$out/lintian.log" 2>&1 || { cat "$out/lintian.log"; fail "lintian reports errors"; }
  grep -v '^running with root' "$out/lintian.log"
else
  echo "SKIP: lintian not installed"
fi

if ((failures)); then
  echo "$failures failure(s)"
  exit 1
fi
echo "package OK"
