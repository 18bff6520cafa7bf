#!/usr/bin/env bash
# Installs what is missing, builds a release tree in build-package/ and makes
# the Debian package there with CPack; prints the package's path last.
#   bash tools/package.sh [extra cmake options, e.g. -DQ58_SCREENSHOT_URL=...]
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${Q58_PACKAGE_BUILD_DIR:-$here/build-package}
bash "$here/tools/install-deps.sh" >&2
gen=()
command -v ninja >/dev/null && gen=(-G Ninja)
echo "== configuring $build" >&2
# Debian's hardening flags (fortified libc calls, stack protector, full RELRO).
flags=()
if command -v dpkg-buildflags >/dev/null; then
  export DEB_BUILD_MAINT_OPTIONS=hardening=+all
  flags=(-DCMAKE_C_FLAGS="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CFLAGS)"
    -DCMAKE_CXX_FLAGS="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)"
    -DCMAKE_EXE_LINKER_FLAGS="$(dpkg-buildflags --get LDFLAGS)")
fi
cmake -S "$here" -B "$build" "${gen[@]}" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr -DQ58_BENCH=OFF \
  "${flags[@]}" "$@" >&2
echo "== building" >&2
cmake --build "$build" --parallel "$(nproc)" >&2
echo "== packaging" >&2
rm -f "$build"/q58_*.deb
(cd "$build" && cpack -G DEB) >&2
# The whole-program shots the software centre entry can list, when the tests
# have made them, gathered for publishing at Q58_SCREENSHOT_URL.
shots=$here/build/artifacts
if ls "$shots"/trip_after_steps.png >/dev/null 2>&1; then
  mkdir -p "$build/screenshots"
  cp -f "$shots"/trip_after_steps.png "$shots"/trip_lamp_test.png "$shots"/scale_3x_panel.png "$build/screenshots/" 2>/dev/null || true
  echo "== screenshots for publishing in $build/screenshots" >&2
fi
deb=$(ls "$build"/q58_*.deb)
echo "$deb"
