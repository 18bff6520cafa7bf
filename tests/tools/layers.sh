#!/usr/bin/env bash
# Dependencies between the source folders run one way. Each folder of src/
# may use its own code, that of the folders below it, and any folder's
# core; a core uses only its own core and the cores below it. Three
# readings, since each alone can be fooled:
#  - the include lines (a header-only upward include would still link);
#  - the link lines of src/CMakeLists.txt (a private link hides an upward
#    call from whatever links the library);
#  - with a build folder, the symbols each library needs and the library
#    that defines them: a call through a declaration in a lower folder's
#    header, with no link line at all, shows only there.
set -u
top=${1:?usage: layers.sh SOURCE-DIR [BUILD-DIR]}
build=${2:-}
[[ -n $build ]] && { build=$(cd "$build" && pwd) || exit 1; }
cd "$top/src" || exit 1

# folder: the folders below it that it may use (besides itself and cores).
# "*" is every folder. New tool folders sit beside settings and panel; the
# route editor is a program of its own above the panel.
declare -A below=(
  [platform]=""
  [controls]="platform"
  [sound]="controls platform"
  [preview]="controls platform"
  [settings]="preview controls platform"
  [panel]="controls platform"
  [gtfs]="controls platform"
  [follow]=""
  [trip]="sound controls platform"
  [editor]="panel gtfs controls platform"
  [remote]="controls platform"
  [web]="remote controls platform"
  [app]="*"
)
# folder: the cores below its core. The panel's frame is made of the options,
# the trip's rules make frames, a feed becomes a route, the editor writes one;
# the remote switches following.
# shellcheck disable=SC2034 # read through may's name reference
declare -A core_below=(
  [platform]=""
  [controls]="platform"
  [sound]="platform"
  [preview]="platform"
  [settings]="platform"
  [panel]="settings platform"
  [trip]="panel settings sound controls platform"
  [follow]=""
  [gtfs]="follow trip panel settings sound platform"
  [editor]="gtfs follow trip panel settings sound controls platform"
  [remote]="follow platform"
  [web]="remote platform"
  [app]="*"
)

bad=0
report() { echo "$1: $2 may not $3 $4"; bad=$((bad + 1)); }
# may TABLE FROM TO: whether folder FROM may use folder TO by that table.
may() {
  local -n table=$1
  [[ $2 == "$3" ]] && return 0
  local allowed=" ${table[$2]-} "
  [[ $allowed == *" * "* || $allowed == *" $3 "* ]]
}

while IFS= read -r -d '' file; do
  folder=${file%%/*}
  is_core=0
  [[ $file == */core/* ]] && is_core=1
  if [[ -z ${below[$folder]+set} ]]; then
    echo "src/$folder has no row in the layer tables of tests/tools/layers.sh"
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
    if [[ $target == */core/* ]]; then
      ((is_core)) || continue
      may core_below "$folder" "$tfolder" || report "src/$file:$line" "$folder's core" include "$target"
      continue
    fi
    ((is_core)) && { report "src/$file:$line" "a core" include "$target"; continue; }
    may below "$folder" "$tfolder" || report "src/$file:$line" "$folder" include "$target"
  done < <(grep -nE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' "$file" | sed -E 's/^([0-9]+):.*#[[:space:]]*include[[:space:]]*/\1:/')
done < <(find . -mindepth 2 \( -name '*.h' -o -name '*.cpp' \) -printf '%P\0' | sort -z)

# The link lines: every q58_FOLDER a folder's library names, publicly or not.
if [[ -f CMakeLists.txt ]]; then
  while read -r lib rest; do
    folder=${lib#q58_}
    [[ -n ${below[$folder]+set} ]] || continue
    for dep in $rest; do
      [[ $dep == q58_* ]] || continue
      dfolder=${dep#q58_}
      [[ $dfolder == core || -z ${below[$dfolder]+set} ]] && continue
      may below "$folder" "$dfolder" || report "src/CMakeLists.txt" "$lib" link "$dep"
    done
  done < <(tr '\n' ' ' <CMakeLists.txt | grep -oE 'target_link_libraries\([^)]*\)' |
    sed -E 's/^target_link_libraries\(//; s/\)$//')
fi

# The symbols: which unit defines each one, and which units need it. A unit
# is a folder's library, or one folder's share of the cores (by the folder
# its source file sits in).
# One line per pair of units: the first symbol one needs from the other.
unit_pairs() { # ARCHIVE...
  local cores
  cores=$(find . -path '*/core/*.cpp' -printf '%f %P\n')
  { nm -A -g --defined-only "$@"; echo "--"; nm -A -u "$@"; } 2>/dev/null | awk -v cores="$cores" '
    BEGIN {
      n = split(cores, lines, "\n")
      for (i = 1; i <= n; i++) { split(lines[i], f, " "); sub("/.*", "", f[2]); core[f[1] ".o"] = f[2] }
    }
    function unit(archive, member,   lib) {
      lib = archive; sub(".*/libq58_", "", lib); sub("\\.a$", "", lib)
      return lib == "core" ? "core:" (member in core ? core[member] : "unknown") : lib
    }
    $0 == "--" { undefined = 1; next }
    {
      split($1, where, ":"); from = unit(where[1], where[2])
      if (!undefined) { if ($2 ~ /^[TDBR]$/) defined[$3] = from; next }
      if (!($3 in defined)) next
      to = defined[$3]
      if (to != from && !((from SUBSEP to) in seen)) { seen[from, to]; print from, to, where[2], $3 }
    }'
}

if [[ -n $build ]]; then
  archives=()
  for a in "$build"/src/libq58_*.a; do
    [[ -f $a ]] || continue
    name=$(basename "$a" .a)
    name=${name#libq58_}
    [[ $name == core || -n ${below[$name]+set} ]] && archives+=("$a")
  done
  while read -r from to member symbol; do
    if [[ $from == core:* ]]; then
      [[ $to == core:* ]] && may core_below "${from#core:}" "${to#core:}" && continue
    else
      [[ $to == core:* ]] && continue
      may below "$from" "$to" && continue
    fi
    report "$member in ${from/:/ of }" "${from/:/ of }" call "$(c++filt "$symbol"), defined in ${to/:/ of }"
  done < <(((${#archives[@]})) && unit_pairs "${archives[@]}")
fi

if ((bad)); then
  echo "$bad line(s) against the layers"
  exit 1
fi
echo "every include, link and call follows the layers"
