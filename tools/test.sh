#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test; ends with CTest's summary.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${Q58_BUILD_DIR:-$here/build}
bash "$here/tools/install-deps.sh"
bash "$here/tools/build.sh" -DQ58_WERROR=ON
echo "== running the tests"
cd "$build"
ctest --output-on-failure --parallel "$(nproc)"
