#!/usr/bin/env bash
# Every shell script of the tree passes shellcheck at warning level, with
# the helpers it sources followed.
set -u
top=${1:?usage: shellcheck.sh SOURCE-DIR}
cd "$top" || exit 1
command -v shellcheck >/dev/null || { echo "shellcheck is not installed"; exit 1; }
mapfile -d '' scripts < <(find bench dist tests tools -name '*.sh' -not -path '*/build*' -print0 | sort -z)
shellcheck -S warning -x --source-path=SCRIPTDIR "${scripts[@]}" || exit 1
echo "${#scripts[@]} scripts pass shellcheck"
