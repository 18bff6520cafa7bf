#!/usr/bin/env bash
# Dependencies between the source folders run one way. Each folder of src/
# may include its own headers, those of the folders below it, and any
# folder's core; a core includes only cores. A header-only upward include
# would still link, so this reads the include lines themselves.
set -u
top=${1:?usage: layers.sh SOURCE-DIR}
cd "$top/src" || exit 1

# folder: the folders below it that it may include (besides itself and cores).
# "*" is every folder. New tool folders sit beside settings and panel; the
# route editor is a program of its own above the panel.
declare -A below=(
  [platform]=""
  [controls]="platform"
  [sound]="controls platform"
  [preview]="controls platform"
  [settings]="controls platform"
  [panel]="controls platform"
  [gtfs]="controls platform"
  [follow]=""
  [trip]="sound controls platform"
  [editor]="panel gtfs controls platform"
  [remote]="controls platform"
  [app]="*"
)

bad=0
report() { echo "$1: $2 may not include $3"; bad=$((bad + 1)); }

while IFS= read -r -d '' file; do
  folder=${file%%/*}
  is_core=0
  [[ $file == */core/* ]] && is_core=1
  if ((!is_core)) && [[ -z ${below[$folder]+set} ]]; then
    echo "src/$folder has no row in the layer table of tests/tools/layers.sh"
    bad=$((bad + 1))
    continue
  fi
  while IFS= read -r hit; do
    line=${hit%%:*}
    target=${hit#*:}
    target=${target#*\"}
    target=${target%%\"*}
    [[ $target == */* ]] || continue
    tfolder=${target%%/*}
    [[ -d $tfolder ]] || continue
    [[ $target == */core/* ]] && continue
    ((is_core)) && { report "src/$file:$line" "a core" "$target"; continue; }
    [[ $tfolder == "$folder" ]] && continue
    allowed=" ${below[$folder]} "
    [[ $allowed == *" * "* || $allowed == *" $tfolder "* ]] && continue
    report "src/$file:$line" "$folder" "$target"
  done < <(grep -nE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' "$file" | sed -E 's/^([0-9]+):.*#[[:space:]]*include[[:space:]]*/\1:/')
done < <(find . -mindepth 2 \( -name '*.h' -o -name '*.cpp' \) -printf '%P\0' | sort -z)

if ((bad)); then
  echo "$bad line(s) against the layers"
  exit 1
fi
echo "every include follows the layers"
