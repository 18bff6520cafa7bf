#!/usr/bin/env bash
# The layer check on small generated trees: one include per case, and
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
  "gtfs/core/H.h|app/core/FareFile.h|pass"
  "trip/I.cpp|sound/SoundCues.h|pass"
  "settings/J.cpp|controls/SegmentDisplay.h|pass"
  "app/K.cpp|panel/FarePanel.h|pass"
  "panel/L.cpp|panel/FarePanelZoom.h|pass"
  "panel/M.cpp|Local.h|pass"
)

n=0
for c in "${cases[@]}"; do
  IFS='|' read -r file include expected <<<"$c"
  n=$((n + 1))
  tree=$work/$n
  mkdir -p "$tree/src/$(dirname "$file")"
  for f in app panel settings platform controls sound trip gtfs; do mkdir -p "$tree/src/$f"; done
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
checks_end "layers_cases"
