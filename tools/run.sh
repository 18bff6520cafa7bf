#!/usr/bin/env bash
# Installs what is missing, builds, and starts Q58 on the bundled sample route 12.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${Q58_BUILD_DIR:-$here/build}
bash "$here/tools/install-deps.sh"
bash "$here/tools/build.sh"
echo "== starting Q58 (sample route 12 in $build/samples)"
cd "$build/samples"
exec "$build/Q58"
