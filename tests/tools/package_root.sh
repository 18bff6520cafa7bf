#!/bin/bash
# The package as a user gets it: a fresh Debian root (debootstrap, minbase),
# `apt-get install ./q58_*.deb` in it, the desktop entry's command started as
# an ordinary user on this machine's private X server, a reset on the sample
# route 12, quit (settings saved), then `apt-get purge q58`: nothing of the
# package may be left but the user's own settings.
# usage: package_root.sh PACKAGE-OUT-DIR ARTIFACTS   (exit 77: skipped)
set -u
out=$1
artifacts=$2
mkdir -p "$artifacts"
shot=$artifacts/package_install.png
deb=$(ls "$out"/q58_*.deb 2>/dev/null | head -1)
[ -f "$deb" ] || { echo "FAIL: no package in $out (tools/package test)"; exit 1; }
skip() { echo "SKIP: $*"; exit 77; }
[ "$(id -u)" -eq 0 ] || skip "a fresh root needs root (debootstrap, chroot, mount)"
for tool in debootstrap unshare chroot apt-cache; do
  command -v "$tool" >/dev/null || skip "$tool not installed"
done
# Every step in the root mounts in a namespace of its own; a chroot or an
# unprivileged container cannot make one.
probe=$(mktemp -d)
if ! why=$(unshare -m sh -c 'mount -t tmpfs q58-probe "$0"' "$probe" 2>&1); then
  rmdir "$probe"
  skip "no mount namespace can be made here: ${why:-unshare -m failed}"
fi
rmdir "$probe"
# The suite and the mirror this machine itself uses.
. /etc/os-release
suite=${VERSION_CODENAME:-}
mirror=$(apt-cache policy 2>/dev/null | awk -v s="$suite/main" '$3 == s {print $2; exit}')
[ -n "$suite" ] && [ -n "$mirror" ] || skip "no Debian mirror for '$suite' in this machine's apt sources"

source "$(dirname "$0")/../whole/lib/xsession.sh"
source "$(dirname "$0")/../whole/lib/panel.sh"
root=$(mktemp -d /var/tmp/q58-root.XXXXXX) && chmod 755 "$root"
cleanup_root() { [ -d "$root" ] && rm -rf --one-file-system "$root"; }
trap 'xs_cleanup; cleanup_root' EXIT

# Mounts live in a namespace of their own, gone when the command ends.
in_root() { # COMMAND... as root inside the fresh root
  unshare -m sh -c 'mount -t proc proc "$0/proc" && exec chroot "$0" "$@"' "$root" "$@"
}

echo "== debootstrap $suite from $mirror"
start=$SECONDS
if ! debootstrap --variant=minbase "$suite" "$root" "$mirror" >"$xs_tmp/debootstrap.log" 2>&1; then
  tail -20 "$xs_tmp/debootstrap.log"
  # A mirror out of reach says nothing about the package.
  grep -qE "Failed getting release file|Couldn't download|Failure trying to run: .*wget|Temporary failure resolving" \
    "$xs_tmp/debootstrap.log" && skip "the Debian mirror could not be reached"
  fail "debootstrap"
fi
# The same sources as this machine, so the versions the package was built
# against are there.
if [ -f /etc/apt/sources.list.d/debian.sources ]; then
  cp /etc/apt/sources.list.d/debian.sources "$root/etc/apt/sources.list.d/" && : >"$root/etc/apt/sources.list"
fi
cp /etc/resolv.conf "$root/etc/" 2>/dev/null
mkdir -p "$root/q58-test" && cp "$deb" "$root/q58-test/" || fail "copy the package"
pkg=/q58-test/$(basename "$deb")
apt_get() { in_root env DEBIAN_FRONTEND=noninteractive apt-get -y -q -o Dpkg::Use-Pty=0 --no-install-recommends "$@"; }
apt_get update >"$xs_tmp/apt.log" 2>&1 || { tail -20 "$xs_tmp/apt.log"; fail "apt-get update in the root"; }
apt_get install "$pkg" >>"$xs_tmp/apt.log" 2>&1 || { tail -30 "$xs_tmp/apt.log"; fail "apt-get install ./$(basename "$deb")"; }
echo "== installed with its dependencies in $((SECONDS - start)) s"

# What the root holds without the package; then the package once more.
snapshot() {
  in_root find / -xdev \( -path /proc -o -path /dev -o -path /sys -o -path /run -o -path /tmp/.X11-unix \
    -o -path /var/cache -o -path /var/log -o -path /var/lib/apt -o -path /var/lib/dpkg -o -path /q58-test \) -prune \
    -o -print | sort
}
in_root useradd -m -u 4242 -s /bin/sh tester || fail "useradd"
apt_get purge q58 >>"$xs_tmp/apt.log" 2>&1 || fail "first purge"
snapshot >"$xs_tmp/before" || fail "snapshot"
apt_get install "$pkg" >>"$xs_tmp/apt.log" 2>&1 || fail "second install"

# The menu's command, as the user, on this machine's X server.
entry=$root/usr/share/applications/q58.desktop
cmd=$(sed -n 's/^Exec=//p' "$entry" | sed 's/ *%[fFuUick]//g')
[ -n "$cmd" ] || fail "no Exec line in the desktop entry"
echo "== starting '$cmd' from the desktop entry"
xs_start
mkdir -p "$root/tmp/.X11-unix"
# The session's runtime folder, as a login would make it.
install -d -m 700 -o 4242 -g 4242 "$root/run/user/4242" || fail "runtime folder"
xs_spawn unshare -m sh -c 'mount --bind /tmp/.X11-unix "$0/tmp/.X11-unix" && exec chroot --userspec=4242:4242 "$0" \
  env -i HOME=/home/tester PATH=/usr/bin:/bin DISPLAY="$1" XDG_RUNTIME_DIR=/run/user/4242 LANG=C.UTF-8 QT_QPA_PLATFORM=xcb SDL_AUDIODRIVER=dummy \
  sh -c "cd && exec $2"' "$root" "$DISPLAY" "$cmd" >"$xs_tmp/q58.log" 2>&1
app=$xs_last_pid

panel=$(xs_wait_window "$PANEL_TITLE" 200) || { cat "$xs_tmp/q58.log"; fail "fare panel window not shown"; }
ctl=$(xs_wait_window "$CTL_TITLE" 100) || fail "control panel window not shown"
read -r px py _ _ < <(xs_client_geometry "$panel")
read -r cx cy _ _ < <(xs_client_geometry "$ctl")
at_panel="$px $py" at_ctl="$cx $cy"

# Route 12, section 1 on the keypad, reset: the installed samples are found
# (a missing route would be refused with a message) and the first stop shows
# once the lamp test is over.
keypad_reset "$at_ctl" "$app" 12 1
lamp() { (($(lit_in_slot "$at_panel" "$1" 1) > 150)); }
xs_shot_until "$shot" 3 lamp || fail "no lamp test after the reset ($(lit_in_slot "$at_panel" "$shot" 1) lit pixels in slot 1)"
stop_name() { (($(lit_in_slot "$at_panel" "$1" 1) < 150 && $(name_marked "$at_panel" "$1") > 100)); }
xs_shot_until "$shot" 10 stop_name || fail "no stop name after the lamp test ($(name_marked "$at_panel" "$shot") marked pixels)"
[[ -z $(xs_find_window "^カルノアDez4\$") ]] || fail "the reset on the sample route was refused"
echo "screenshot: $shot"

# A close request lost while the program was busy is sent again once it is idle.
close_keys() { xdotool windowactivate --sync "$ctl" key --clearmodifiers alt+F4; }
box=$(xs_ask "$app" "^カルノアの終了確認\$" close_keys) || fail "no quit question"
xs_answer "$app" "$box" Return || fail "the quit question stays after Return"
xs_wait_exit "$app" 10 || fail "answering Yes left the program running"
wait "$app"
status=$?
xs_forget "$app"
((status == 0)) || { cat "$xs_tmp/q58.log"; fail "program ended with status $status"; }
[ -s "$root/home/tester/.config/q58/Q58.in4" ] || fail "settings not saved in the user's configuration folder"

apt_get purge q58 >>"$xs_tmp/apt.log" 2>&1 || fail "purge"
snapshot >"$xs_tmp/after" || fail "snapshot"
left=$(comm -13 "$xs_tmp/before" "$xs_tmp/after" | grep -v '^/home/tester/')
gone=$(comm -23 "$xs_tmp/before" "$xs_tmp/after")
[ -z "$left" ] || fail "left after purge: $left"
[ -z "$gone" ] || fail "gone after purge: $gone"
ls "$root"/var/lib/dpkg/info/q58.* >/dev/null 2>&1 && fail "dpkg still knows q58"
echo "kept for the user: $(comm -13 "$xs_tmp/before" "$xs_tmp/after" | tr '\n' ' ')"
echo "package installed, ran and purged cleanly in $((SECONDS - start)) s"
