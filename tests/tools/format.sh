#!/usr/bin/env bash
# Every C++ source is formatted with the repository's .clang-format.
set -u
top=${1:?usage: format.sh SOURCE-DIR}
cd "$top" || exit 1
command -v clang-format >/dev/null || { echo "clang-format not installed: skipped"; exit 0; }
bad=()
while IFS= read -r f; do
  clang-format --dry-run --Werror "$f" >/dev/null 2>&1 || bad+=("$f")
done < <(git ls-files '*.cpp' '*.h' 2>/dev/null || find src tests tools bench fuzz -name '*.cpp' -o -name '*.h')
if ((${#bad[@]})); then
  printf 'not formatted (run clang-format -i): %s\n' "${bad[@]}"
  exit 1
fi
echo "all sources formatted"
