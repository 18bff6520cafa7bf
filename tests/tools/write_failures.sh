#!/bin/bash
# The table of writers on a full file system: a 256 KiB tmpfs mounted in a
# mount namespace of this script's own (so nothing is left mounted), which the
# table fills before each write. Skipped where no such mount can be made.
# usage: write_failures.sh TEST-EXECUTABLE SCRATCH
set -u
test=$1
scratch=$2
rm -rf "$scratch" && mkdir -p "$scratch/full" || exit 1
[ "$(id -u)" -eq 0 ] || { echo "SKIP: mounting a small file system needs root"; exit 77; }
if ! why=$(unshare -m sh -c 'mount -t tmpfs q58-probe "$0"' "$scratch/full" 2>&1); then
  echo "SKIP: no mount namespace with a small file system here: ${why:-unshare -m failed}"
  exit 77
fi
exec unshare -m sh -c 'mount --make-rprivate / 2>/dev/null; mount -t tmpfs -o size=256k q58-full "$0" && exec env Q58_FULL_DIR="$0/w" "$1" oldBytesStay' \
  "$scratch/full" "$test"
