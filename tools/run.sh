#!/usr/bin/env bash
# Installs what is missing, builds, and starts Q58 on the bundled sample route 12.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${Q58_BUILD_DIR:-$here/build}
bash "$here/tools/install-deps.sh"
bash "$here/tools/build.sh"
# First start: settings pointing the sounds and panel pictures at the samples.
# Settings already there (any letter case) are the user's and stay as they are.
if [ -f "$build/samples/Q58.sample.in4" ] && [ -w "$build" ] &&
    [ -z "$(find "$build" -maxdepth 1 -iname Q58.in4 -print -quit)" ]; then
    cp "$build/samples/Q58.sample.in4" "$build/Q58.in4"
    echo "== sample settings copied to $build/Q58.in4"
fi
echo "== starting Q58 (sample route 12 in $build/samples)"
cd "$build/samples"
exec "$build/Q58"
