#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test; ends with CTest's summary.
#   1. the fuzz targets, briefly, over their seed corpora (clang, libFuzzer)
#   2. the unit tests built with AddressSanitizer + UndefinedBehaviorSanitizer
#   3. the full suite (unit and whole-program tests) of the normal build
# Q58_QUICK=1 skips steps 1 and 2.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${Q58_BUILD_DIR:-$here/build}
jobs=$(nproc)
bash "$here/tools/install-deps.sh"

if [ "${Q58_QUICK:-0}" != 1 ]; then
  echo "== fuzzing each parser for ${Q58_FUZZ_SECONDS:-15}s"
  bash "$here/tools/fuzz.sh" "${Q58_FUZZ_SECONDS:-15}"

  asan=$here/build-asan
  echo "== sanitizer build in $asan"
  [ -f "$asan/CMakeCache.txt" ] ||
    cmake -S "$here" -B "$asan" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DQ58_SANITIZE=ON -DQ58_WERROR=ON -DQ58_BENCH=OFF
  cmake --build "$asan" --parallel "$jobs"
  echo "== unit tests under ASan + UBSan"
  (cd "$asan" && ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1 \
    ctest --output-on-failure --parallel "$jobs" -E '^whole/')
fi

bash "$here/tools/build.sh" -DQ58_WERROR=ON
echo "== running the tests"
cd "$build"
ctest --output-on-failure --parallel "$jobs"
