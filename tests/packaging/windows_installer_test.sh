#!/usr/bin/env bash
# The installer as a user runs it, silently, in a private Wine: it puts Kalvox into the user's
# programs folder with a start-menu folder and an entry in the list of installed programs; the
# installed kalvox.exe starts and shows its window; the uninstaller takes everything away again
# but the user's data. Runs inside cmake/run-under-wine (its X server and Wine prefix).
# Usage: windows_installer_test.sh Kalvox-VERSION-Setup.exe
set -euo pipefail
setup=$1
# No Linux menu entries for the start-menu links in the user's real home.
export WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-};winemenubuilder.exe=d"

source "$(dirname "$0")/../support/wine-test-lib.sh"
# The data folder as it was before: other tests share this prefix.
wine_test_after_end() {
  if [ -n "${data:-}" ]; then
    rm -rf "$data"
    if [ -d "$work/data-before" ]; then mv "$work/data-before" "$data"; fi
  fi
}
wine_test_evidence() { import -window root "${TMPDIR:-/tmp}/kalvox-installer-failure.png" 2>/dev/null || true; }
# Each step says what it does, so a run that ends on the test's time limit shows where it stood;
# and no Wine call may take more than a minute.
step() { echo "$(date +%T) $*"; }
unix_path() { timeout 60 winepath -u "$1" 2>/dev/null | tr -d '\r'; }
windows_variable() { timeout 60 wine cmd /c echo "%$1%" 2>/dev/null | tr -d '\r'; }

step "asking Wine for the user's folders"
local_appdata=$(unix_path "$(windows_variable LOCALAPPDATA)")
appdata=$(unix_path "$(windows_variable APPDATA)")
[ -d "$local_appdata" ] || fail "no LOCALAPPDATA folder in the Wine prefix: '$local_appdata'"
programs="$local_appdata/Programs/Kalvox"
menu="$appdata/Microsoft/Windows/Start Menu/Programs/Kalvox"
data="$local_appdata/Kalvox"
# A data folder of our own for this run, so the settings seen later are the installed program's.
if [ -d "$data" ]; then mv "$data" "$work/data-before"; fi
rm -rf "$programs" "$menu"

# --- Install silently; the installer waits for nothing.
step "installing"
timeout 120 wine "$setup" /S || fail "the installer failed"
for file in kalvox.exe kalvox-send.exe Hilfe.pdf Liesmich.txt Deinstallieren.exe; do
  [ -f "$programs/$file" ] || fail "$file is not in the user's programs folder"
done
for link in Kalvox.lnk Kalvox-Hilfe.lnk "Kalvox deinstallieren.lnk"; do
  [ -f "$menu/$link" ] || fail "no start-menu entry $link"
done
key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Kalvox'
timeout 60 wine reg query "$key" /v QuietUninstallString 2>/dev/null | tr -d '\r' | grep -q 'Deinstallieren.exe" /S' ||
  fail "Windows does not list the installed program"

# --- The installed program starts and shows its window with its title.
step "starting the installed program"
has_window() { xdotool search --onlyvisible --name '^Kalvox 5\.2$' | grep -q .; }
wine "$programs/kalvox.exe" >"$work/kalvox.log" 2>&1 &
kalvox_pid=$!
wine_test_pids+=("$kalvox_pid")
wait_for 60 "the installed program's window" has_window
# Closing it as the user would (WM_CLOSE): it stores its settings in the data folder and ends.
step "closing it"
timeout 60 wine taskkill /im kalvox.exe >/dev/null 2>&1 || fail "taskkill"
kalvox_ended() { ! kill -0 "$kalvox_pid" 2>/dev/null; }
wait_for 30 "the program to end" kalvox_ended
[ -f "$data/Optionen.dat" ] || fail "the program stored no settings"

# --- Uninstall silently. The uninstaller copies itself away and returns at once: wait for it.
step "uninstalling"
timeout 60 wine "$programs/Deinstallieren.exe" /S || fail "the uninstaller failed"
gone() { [ ! -e "$programs" ] && [ ! -e "$menu" ]; }
wait_for 60 "the uninstaller to remove Kalvox" gone
if timeout 60 wine reg query "$key" >/dev/null 2>&1; then fail "the uninstall entry stays"; fi
[ -f "$data/Optionen.dat" ] || fail "the uninstaller removed the user's settings"
echo "Windows installer: passed"
