#!/usr/bin/env bash
# The layer check on small generated trees: one include per case, or one
# call between two compiled libraries with the link line between them, and
# whether the check lets it pass or names the line.
set -u
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib/checks.sh"
work=${1:?usage: layers_cases.sh WORK-DIR}
rm -rf "$work" && mkdir -p "$work" || exit 1

# file (under src/) | include | expected: pass, or the text the report must hold
cases=(
  "panel/A.cpp|app/Windows.h|panel/A.cpp:1: panel may not include app/Windows.h"
  "panel/A.cpp|settings/SettingsFile.h|panel may not include settings/SettingsFile.h"
  "settings/B.cpp|panel/FarePanel.h|settings may not include panel/FarePanel.h"
  "platform/C.h|controls/SegmentDisplay.h|platform may not include controls/SegmentDisplay.h"
  "settings/core/D.h|settings/OptionsDialog.h|a core may not include settings/OptionsDialog.h"
  "trip/E.cpp|panel/FarePanel.h|trip may not include panel/FarePanel.h"
  "newthing/F.cpp|platform/Modal.h|src/newthing has no row in the layer table"
  "panel/G.cpp|settings/core/IniRecords.h|pass"
  "gtfs/core/H.h|trip/core/FareFile.h|pass"
  "trip/core/H2.h|gtfs/core/GtfsRoute.h|trip's core may not include gtfs/core/GtfsRoute.h"
  "platform/core/H3.h|settings/core/Options.h|platform's core may not include settings/core/Options.h"
  "panel/core/H4.h|settings/core/Options.h|pass"
  "trip/I.cpp|sound/SoundCues.h|pass"
  "settings/J.cpp|controls/SegmentDisplay.h|pass"
  "app/K.cpp|panel/FarePanel.h|pass"
  "panel/L.cpp|panel/FarePanelZoom.h|pass"
  "panel/M.cpp|Local.h|pass"
)

folders="app panel settings platform controls sound trip gtfs preview editor remote"
n=0
for c in "${cases[@]}"; do
  IFS='|' read -r file include expected <<<"$c"
  n=$((n + 1))
  tree=$work/$n
  mkdir -p "$tree/src/$(dirname "$file")"
  for f in $folders; do mkdir -p "$tree/src/$f"; done
  printf '#include "%s"\n' "$include" >"$tree/src/$file"
  out=$(bash "$here/layers.sh" "$tree" 2>&1)
  status=$?
  if [ "$expected" = pass ]; then
    [ $status -eq 0 ] || fail "$file including $include was refused: $out"
  else
    [ $status -ne 0 ] || fail "$file including $include passed"
    [[ $out == *"$expected"* ]] || fail "$file including $include: report lacks '$expected': $out"
  fi
done
# caller | callee (a folder, or FOLDER/core) | link line in src/CMakeLists.txt
# ("-" for none) | expected: pass, or texts the report must hold, split by ";"
link_cases=(
  "platform|preview|target_link_libraries(q58_platform PUBLIC q58_core PRIVATE q58_preview)|q58_platform may not link q58_preview;platform may not call answer(), defined in preview"
  "panel|preview|-|panel may not call answer(), defined in preview"
  "settings|preview|target_link_libraries(q58_settings PUBLIC q58_controls q58_preview)|pass"
  "settings|preview|target_link_libraries(q58_settings PUBLIC q58_controls\n  PRIVATE q58_preview)|pass"
  "platform/core|trip/core|-|core of platform may not call answer(), defined in core of trip"
  "trip/core|platform/core|-|pass"
  "platform|trip/core|-|pass"
  "trip/core|trip|-|core of trip may not call answer(), defined in trip"
)

# archive_of FOLDER-OR-CORE: the library its objects go into.
archive_of() { [[ $1 == */core ]] && echo core || echo "$1"; }

for c in "${link_cases[@]}"; do
  IFS='|' read -r caller callee link expected <<<"$c"
  n=$((n + 1))
  tree=$work/$n
  for f in $folders; do mkdir -p "$tree/src/$f"; done
  mkdir -p "$tree/src/$caller" "$tree/src/$callee" "$tree/build/src"
  # The call needs no include: the declaration sits in the caller's own file.
  printf 'int answer();\nint ask() { return answer(); }\n' >"$tree/src/$caller/Ask.cpp"
  printf 'int answer() { return 42; }\n' >"$tree/src/$callee/Answer.cpp"
  [ "$link" = - ] || printf '%b\n' "$link" >"$tree/src/CMakeLists.txt"
  for side in "$caller:Ask" "$callee:Answer"; do
    folder=${side%%:*} name=${side#*:}
    if ! c++ -c "$tree/src/$folder/$name.cpp" -o "$tree/build/$name.cpp.o" ||
      ! ar rc "$tree/build/src/libq58_$(archive_of "$folder").a" "$tree/build/$name.cpp.o"; then
      fail "could not build $folder/$name.cpp"
    fi
  done
  out=$(bash "$here/layers.sh" "$tree" "$tree/build" 2>&1)
  status=$?
  what="$caller calling $callee (link: $link)"
  if [ "$expected" = pass ]; then
    [ $status -eq 0 ] || fail "$what was refused: $out"
  else
    [ $status -ne 0 ] || fail "$what passed"
    IFS=';' read -ra texts <<<"$expected"
    for t in "${texts[@]}"; do
      [[ $out == *"$t"* ]] || fail "$what: report lacks '$t': $out"
    done
  fi
done
checks_end "layers_cases"
