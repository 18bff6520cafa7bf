#!/usr/bin/env bash
# Configures and builds Q58 into build/ (or $Q58_BUILD_DIR).
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${Q58_BUILD_DIR:-$here/build}
gen=()
command -v ninja >/dev/null && gen=(-G Ninja)
if [ ! -f "$build/CMakeCache.txt" ]; then
  echo "== configuring $build"
  cmake -S "$here" -B "$build" "${gen[@]}" "$@"
fi
echo "== building"
cmake --build "$build" --parallel "$(nproc)"
