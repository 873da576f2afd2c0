#!/usr/bin/env bash
# The Debian package as a user gets it: cpack builds it with the dependencies dpkg-shlibdeps
# found; dpkg installs it into /usr; the installed program starts under a virtual X server with
# a window manager, shows "Kalvox 5.2" with its icon, opens the installed Hilfe.pdf from a
# folder without one, and stores its settings when the window manager closes it; dpkg removes
# the package again on every path. Needs root (dpkg -i); elsewhere it is skipped (exit 77).
# A package that an earlier run left installed (killed before it could remove it) is removed
# first; one that the test did not install is left alone, and the test fails.
# Usage: deb_install_test.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
build=$1 source=$2
package=kalvox
# Present from just before the test installs the package until it has removed it again.
marker=/var/tmp/kalvox-package-test-installed

if [ "$(id -u)" -ne 0 ]; then
  echo "SKIPPED: installing the package with dpkg -i needs root"
  exit 77
fi

source "$source/tools/headless-session.sh"
work=$(mktemp -d)
installed=no
# Installed, or left half-way by a dpkg that was stopped.
is_installed() {
  case $(dpkg-query -W -f='${db:Status-Status}' "$package" 2>/dev/null) in "" | not-installed | config-files) return 1 ;; esac
}
remove_package() {
  dpkg -r "$package" >"$work/remove.log" 2>&1 || { cat "$work/remove.log" >&2; return 1; }
  rm -f "$marker"
}
cleanup() {
  session_end
  if [ "$installed" = yes ]; then
    if is_installed; then remove_package || true; else rm -f "$marker"; fi
  fi
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 1' TERM INT HUP
session_fail() {
  echo "FAILED: $*" >&2
  echo "--- kalvox:" >&2; cat "$work/kalvox.log" >&2 2>/dev/null || true
  exit 1
}
fail() { session_fail "$@"; }

# One run at a time on this system, whichever build tree it comes from.
exec 9>/run/lock/kalvox-package-test.lock
flock -w 240 9 || fail "another run of this test holds the system's package for too long"
if is_installed; then
  [ -e "$marker" ] ||
    fail "a $package package that this test did not install is on this system; remove it (dpkg -r $package) to run the test"
  echo "removing the $package package an earlier run left installed"
  remove_package || fail "dpkg -r of the package an earlier run left"
fi

# --- Build the package, out of the build tree's way.
cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/pkg" >"$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log" >&2; fail "cpack -G DEB"; }
deb=$(ls "$work"/pkg/*.deb)
depends=$(dpkg-deb -f "$deb" Depends)
for library in libc6 libstdc++6 libqt6widgets6 libqt6gui6 libx11-6 libxtst6; do
  [[ ", $depends," == *", $library "* || ", $depends," == *", $library,"* ]] ||
    fail "the package does not depend on $library: $depends"
done
[ "$(dpkg-deb -f "$deb" Architecture)" = "$(dpkg --print-architecture)" ] || fail "wrong architecture"

# --- Install it; every file the package lists comes with it.
touch "$marker"
installed=yes
dpkg -i "$deb" >"$work/install.log" 2>&1 || { cat "$work/install.log" >&2; fail "dpkg -i"; }
for file in /usr/bin/kalvox /usr/bin/kalvox-send /usr/share/kalvox/Hilfe.pdf \
  /usr/share/icons/hicolor/scalable/apps/kalvox.svg /usr/share/icons/hicolor/48x48/apps/kalvox.png \
  /usr/share/applications/de.kalvox.Kalvox.desktop /usr/share/metainfo/de.kalvox.Kalvox.metainfo.xml; do
  dpkg -S "$file" >/dev/null 2>&1 || fail "$file is not in the package"
  [ -e "$file" ] || fail "$file is not installed"
done
desktop-file-validate /usr/share/applications/de.kalvox.Kalvox.desktop || fail "installed desktop entry"
appstreamcli validate --no-net /usr/share/metainfo/de.kalvox.Kalvox.metainfo.xml || fail "installed metainfo"
# Stripped binaries, no build paths left in them.
if file /usr/bin/kalvox | grep -q 'not stripped'; then fail "/usr/bin/kalvox is not stripped"; fi

# --- Start the installed program as the menu would, in a folder that has no Hilfe.pdf.
session_start "$work"
mkdir -p "$work/home" "$work/cwd" "$work/bin"
mkdir -m 700 "$work/runtime"
# The desktop's opener, replaced by one that notes what it was asked to open.
printf '#!/bin/sh\nprintf "%%s\\n" "$@" >>"%s/opened"\n' "$work" >"$work/bin/xdg-open"
chmod +x "$work/bin/xdg-open"
session_spawn "$work/kalvox.log" env -C "$work/cwd" HOME="$work/home" XDG_DATA_HOME="$work/home/data" \
  XDG_RUNTIME_DIR="$work/runtime" PATH="$work/bin:$PATH" LANG=C.UTF-8 /usr/bin/kalvox
kalvoxPid=${session_pids[-1]}
wait_for 15 "the main window" has_window '^Kalvox 5\.2$'
main=$(window_named '^Kalvox 5\.2$')

# _NET_WM_ICON: width, height, then that many ARGB pixels, for each size the window offers.
icon=$(xprop -id "$main" -f _NET_WM_ICON 32c ' $0 $1' _NET_WM_ICON)
read -r _ width height <<<"$icon"
[[ ${width:-} =~ ^[0-9]+$ && $width -ge 16 && $height -ge 16 ]] || fail "the window has no icon: $icon"
class=$(xprop -id "$main" WM_CLASS)
wm_class=$(sed -n 's/^StartupWMClass=//p' /usr/share/applications/de.kalvox.Kalvox.desktop)
[[ $class == *", \"$wm_class\"" ]] || fail "window class $class does not match the desktop entry's $wm_class"

# ToolButton9 ("Hilfe aufrufen") sits at x 242 in the tool bar below the 16-pixel caption strip.
xdotool windowactivate --sync "$main"
xdotool mousemove --sync --window "$main" 242 30 click 1
wait_for 10 "the help document to be opened" test -s "$work/opened"
opened=$(head -1 "$work/opened")
[ "$(realpath -m "${opened#file://}")" = /usr/share/kalvox/Hilfe.pdf ] || fail "opened '$opened'"

xdotool windowactivate --sync "$main" key --clearmodifiers alt+F4
has_ended() { ! kill -0 "$1" 2>/dev/null; }
wait_for 10 "Kalvox to end" has_ended "$kalvoxPid"
grep -q '^Dateiname|' "$work/home/data/Kalvox/Optionen.dat" || fail "no settings stored on closing"
session_end

# --- Remove it: nothing of it stays.
remove_package || fail "dpkg -r"
installed=no
[ ! -e /usr/bin/kalvox ] && [ ! -e /usr/share/kalvox ] || fail "files stay after dpkg -r"
echo "Debian package: passed (window icon ${width}x${height}, $class; depends: $depends)"
