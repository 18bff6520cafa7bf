# shellcheck shell=bash
# The frame of the hy3tool scripts: every check runs even after one has
# failed, and the script fails at the end when any did.
#
#   checks_start TOOL TMPDIR    tool: TOOL's absolute path; TMPDIR made afresh, the current folder
#   fail MESSAGE                print FAIL and count it
#   checks_end WHAT             the count of failures and status 1, or "WHAT: all checks passed"

failures=0

# shellcheck disable=SC2034 # tool is the sourcing script's
checks_start() {
    tool=$(realpath "$1")
    rm -rf "$2" && mkdir -p "$2" || exit 1
    cd "$2" || exit 1
}

fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

checks_end() {
    if [ $failures -ne 0 ]; then
        echo "$failures failure(s)"
        exit 1
    fi
    echo "$1: all checks passed"
}
