#!/usr/bin/env bash
# End to end under a virtual X server with a window manager: when the session ends under Kalvox
# (SIGTERM at shutdown, SIGHUP when its terminal closes), it stores its settings as every close
# does and ends, also while it is parked off screen or the macro editor is open; when the
# settings cannot be written it shows the error, and a second signal ends it. While a box of the
# start-up is open it stores nothing. Asked to save by
# the session manager before a log-out, it stores them and goes on.
# Usage: session_end_e2e.sh path/to/kalvox path/to/kalvox-standin-x11 path/to/kalvox-standin-sm
set -euo pipefail
kalvox=$1 standin=$2 sessionManager=$3
source "$(dirname "$0")/../../tools/headless-session.sh"

work=$(mktemp -d)
trap 'session_end; rm -rf "$work"' EXIT
session_fail() {
  echo "FAILED: $*" >&2
  echo "--- kalvox:" >&2; cat "$work/kalvox.log" >&2 2>/dev/null || true
  import -window root "${TMPDIR:-/tmp}/kalvox-session-end-e2e-failure.png" 2>/dev/null || true
  exit 1
}

has_ended() { ! kill -0 "$1" 2>/dev/null; }
geometry_is() { [ "$(outer_geometry "$main")" = "$1" ]; }
position_is() { [ "$(outer_geometry "$main" | cut -d' ' -f1-2)" = "$1" ]; }
size_is_not() { [ "$(outer_geometry "$main" | cut -d' ' -f3-4)" != "$1" ]; }
position_is_not() { [ "$(outer_geometry "$main" | cut -d' ' -f1-2)" != "$1" ]; }
windows_named() { xdotool search --onlyvisible --name "$1" 2>/dev/null | wc -l; }
at_least_windows() { [ "$(windows_named "$1")" -ge "$2" ]; }

session_start "$work"
mkdir -m 700 "$work/runtime"
macros="$work/Held.mpd"
printf 'Hallo Welt\r\n: winkt\r\n' >"$macros"
mkdir -p "$work/data/Kalvox"
options="$work/data/Kalvox/Optionen.dat"

# Starts Kalvox on the stored settings and waits for its main window at 150,120 sized 330x420.
start_kalvox() {
  printf 'X|150\r\nY|120\r\nBreite|330\r\nH\xf6he|420\r\nDateiname|%s\r\n' "$macros" >"$options"
  XDG_DATA_HOME="$work/data" XDG_RUNTIME_DIR="$work/runtime" LANG=C.UTF-8 \
    session_spawn "$work/kalvox.log" "$kalvox"
  kalvoxPid=${session_pids[-1]}
  wait_for 15 "the main window" has_window '^Kalvox 5\.2$'
  main=$(window_named '^Kalvox 5\.2$')
  wait_for 5 "the outer frame at 150,120 sized 330x420" geometry_is "150 120 330 420"
}

# Sends a signal, waits for Kalvox to end and checks that it ended normally.
end_with() {
  echo "ending Kalvox with SIG$1" >&2
  kill "-$1" "$kalvoxPid"
  wait_for 10 "Kalvox to end after SIG$1" has_ended "$kalvoxPid"
  local status=0
  wait "$kalvoxPid" || status=$?
  [ "$status" = 0 ] || session_fail "Kalvox ended with status $status after SIG$1"
}

# The options file holds the frame as it stood (read before the signal) and the macro file.
# Usage: expect_stored "LEFT TOP WIDTH HEIGHT" WHEN [MACROFILE]
expect_stored() {
  printf 'X|%s\r\nY|%s\r\nBreite|%s\r\nH\xf6he|%s\r\nDateiname|%s\r\n' $1 "${3:-$macros}" >"$work/expected-options"
  cmp -s "$options" "$work/expected-options" || session_fail "$2: options file: $(od -c "$options" | head -5)"
}

# Another program, whose window parks Kalvox while it is in front.
session_spawn "$work/other.out" "$standin" --log "$work/other.log" --class Notizen --title Notizen
wait_for 10 "the other program" grep -qx ready "$work/other.log"
other=$(window_named '^Notizen$')

# --- Shutting down while another program is in front: SIGTERM stores where the window stood
# before it parked, after the user had moved and resized it.
start_kalvox
# The watch takes the window as on screen at its first tick with Kalvox in front, and only then
# parks it; the two windows take turns in front until a tick has parked it. Brought back, it stays
# where the user puts it.
parked_while_taking_turns() {
  position_is "-5000 -5000" && return 0
  if [ "$(xdotool getactivewindow)" = "$main" ]; then
    xdotool windowactivate --sync "$other"
  else
    xdotool windowactivate --sync "$main"
  fi
  return 1
}
wait_for 20 "the main window parked" parked_while_taking_turns
xdotool windowactivate --sync "$main"
wait_for 5 "the main window back" position_is "150 120"
xdotool windowsize --sync "$main" 360 500
xdotool windowmove --sync "$main" 220 90
wait_for 5 "the moved frame" position_is_not "150 120"
frame=$(outer_geometry "$main")
xdotool windowactivate --sync "$other"
wait_for 5 "the main window parked again" position_is "-5000 -5000"
end_with TERM
expect_stored "$frame" "SIGTERM while parked"

# --- The terminal closes while the macro editor is open (the editor runs an event loop of its own).
start_kalvox
frame=$(outer_geometry "$main")
xdotool windowactivate --sync "$main"
xdotool mousemove --sync --window "$main" 14 30 click 1  # ToolButton1
wait_for 15 "the editor" has_window '^Bearbeitung der Macros'
end_with HUP
expect_stored "$frame" "SIGHUP with the editor open"

# --- The settings cannot be written: the error shows and Kalvox waits for it; a second signal
# ends it.
start_kalvox
rm "$options"
mkdir "$options"  # in the way of the file
kill -TERM "$kalvoxPid"
wait_for 10 "the error box" at_least_windows '^Kalvox 5\.2$' 2
has_ended "$kalvoxPid" && session_fail "Kalvox ended without waiting for its error box"
end_with TERM
rmdir "$options"

# --- Shutting down while a box of the start-up waits for the user, as when the session ends right
# after an autostart: the window holds part of its settings at most, so it stores nothing and the
# file stays as it was, byte for byte.
# Usage: end_during_startup_box BOX_TITLE X DATEINAME
end_during_startup_box() {
  printf 'X|%s\r\nY|120\r\nBreite|330\r\nH\xf6he|420\r\nDateiname|%s\r\n' "$2" "$3" >"$options"
  cp "$options" "$work/options-before"
  XDG_DATA_HOME="$work/data" XDG_RUNTIME_DIR="$work/runtime" LANG=C.UTF-8 session_spawn "$work/kalvox.log" "$kalvox"
  kalvoxPid=${session_pids[-1]}
  wait_for 15 "the start-up's box '$1'" is_dialog "$1"
  end_with TERM
  cmp -s "$options" "$work/options-before" ||
    session_fail "SIGTERM during the start-up's box '$1': options file: $(od -c "$options" | head -5)"
}
# The main window shows only after its start-up: a box of that title is the start-up's.
is_dialog() {
  local window
  window=$(window_named "^$1\$") && [ -n "$window" ] &&
    xprop -id "$window" _NET_WM_WINDOW_TYPE | grep -q _NET_WM_WINDOW_TYPE_DIALOG
}
end_during_startup_box "Kalvox Hinweis" 150 "$work/Weg.mpd"  # the missing-file notice
end_during_startup_box "Kalvox 5\.2" abc "$macros"             # "'abc' ist kein gültiger Integerwert."

# --- Logging out of a desktop with a session manager: asked to save, Kalvox stores the settings
# and goes on, as the user may still cancel the log-out.
session_spawn "$work/sm.out" "$sessionManager" --log "$work/sm.log"
smPid=${session_pids[-1]}
wait_for 10 "the session manager" grep -q '^listening ' "$work/sm.log"
export SESSION_MANAGER=$(sed -n 's/^listening //p' "$work/sm.log")
start_kalvox
unset SESSION_MANAGER
wait_for 10 "Kalvox registered with the session manager" grep -qx registered "$work/sm.log"
xdotool windowsize --sync "$main" 360 500
wait_for 5 "the new size" size_is_not "330 420"
frame=$(outer_geometry "$main")
kill -USR1 "$smPid"
wait_for 10 "Kalvox's answer to the session manager" grep -qx 'save-done 1' "$work/sm.log"
expect_stored "$frame" "the session manager's request to save"
has_ended "$kalvoxPid" && session_fail "Kalvox ended on the request to save"
end_with TERM
echo "session end: passed"
