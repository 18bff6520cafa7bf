#!/usr/bin/env bash
# Builds every fuzz target with clang and runs each for a while over a copy
# of its seed corpus (fuzz/corpus/<name without fuzz_>/) and the large seeds
# fuzz/large_seeds.py makes for it. fuzz/<target>.options, when present, holds
# extra libFuzzer flags on one line (e.g. -max_len=1048576). Fails on the
# first crash; the crashing input is kept in the build folder's fuzz-artifacts/.
# Usage: tools/fuzz.sh [seconds per target, default 20]
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${Q58_FUZZ_BUILD_DIR:-$here/build-fuzz}
seconds=${1:-20}

mapfile -t targets < <(find "$here/fuzz" -maxdepth 1 -name 'fuzz_*.cpp' -printf '%f\n' | sed 's/\.cpp$//' | sort)
if [ ${#targets[@]} -eq 0 ]; then
  echo "no fuzz targets"
  exit 0
fi

if [ ! -f "$build/CMakeCache.txt" ]; then
  echo "== configuring $build"
  CC=clang CXX=clang++ cmake -S "$here" -B "$build" -G Ninja -DQ58_FUZZ=ON -DQ58_BENCH=OFF
fi
echo "== building ${targets[*]}"
cmake --build "$build" --parallel "$(nproc)" --target "${targets[@]}"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
artifacts="$build/fuzz-artifacts"
mkdir -p "$artifacts"

for t in "${targets[@]}"; do
  name=${t#fuzz_}
  corpus="$work/$name"
  mkdir -p "$corpus"
  if [ -d "$here/fuzz/corpus/$name" ]; then
    cp -r "$here/fuzz/corpus/$name/." "$corpus/"
  fi
  # Long names and many records: past libFuzzer's default 4,096-byte inputs.
  python3 "$here/fuzz/large_seeds.py" "$name" "$corpus"
  options=()
  if [ -f "$here/fuzz/$t.options" ]; then
    read -r -a options <"$here/fuzz/$t.options" || true
  fi
  echo "== $t: ${seconds}s over $(find "$corpus" -type f | wc -l) seed files ${options[*]}"
  "$build/fuzz/$t" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 "${options[@]}" \
    -artifact_prefix="$artifacts/$t-" -print_final_stats=1 "$corpus" 2>"$work/$t.log" || {
    tail -n 60 "$work/$t.log"
    echo "== $t FAILED; input kept in $artifacts"
    exit 1
  }
  grep -E '^(Done|stat::number_of_executed_units)' "$work/$t.log" || true
done
echo "== all fuzz targets ran clean"
