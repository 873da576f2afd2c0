#!/usr/bin/env bash
# End to end under a virtual X server with a window manager that draws frames: the main window
# starts at the stored outer position and size, sends double-clicked lines to a stand-in game
# client (speech normal, shouted and whispered, an emote, umlauts and €), parks off screen while
# another program is in front and comes back, and stores its settings when the window manager
# closes it. Every tool button is clicked: the view and mode buttons, the sound button, the help
# button (with a document in the current folder, and with none anywhere) and the close button; the
# editor button is the editor test's.
# Usage: mainwindow_e2e.sh path/to/kalvox path/to/kalvox-standin-x11
set -euo pipefail
kalvox=$1 standin=$2
source "$(dirname "$0")/../../tools/headless-session.sh"

work=$(mktemp -d)
trap 'session_end; rm -rf "$work"' EXIT
session_fail() {
  echo "FAILED: $*" >&2
  [ -n "${main:-}" ] && echo "main window: $(outer_geometry "$main"), active: $(xdotool getactivewindow 2>/dev/null)" >&2
  echo "--- kalvox:" >&2; cat "$work/kalvox.log" >&2 2>/dev/null || true
  echo "--- stand-in:" >&2; cat "$work/standin.log" >&2 2>/dev/null || true
  import -window root "${TMPDIR:-/tmp}/kalvox-mainwindow-e2e-failure.png" 2>/dev/null || true
  exit 1
}
expect() {  # expect WHAT ACTUAL EXPECTED
  [ "$2" = "$3" ] || session_fail "$1: got '$2', expected '$3'"
}

# Conditions for wait_for, evaluated afresh at every try.
geometry_is() { [ "$(outer_geometry "$main")" = "$1" ]; }
position_is() { [ "$(outer_geometry "$main" | cut -d" " -f1,2)" = "$1" ]; }
width_is_not() { [ "$(outer_geometry "$main" | cut -d" " -f3)" != "$1" ]; }
texts_received() { [ "$(grep -c 'key Return' "$work/standin.log")" -ge "$1" ]; }
has_ended() { ! kill -0 "$1" 2>/dev/null; }

session_start "$work"
# Kalvox binds characters missing from the keyboard map to spare keys while it sends, and gives
# them back when it ends: the map afterwards is the one before.
keymap_before=$(xmodmap -pke)

# The game client's stand-in, and a macro file with umlauts and € in Windows-1252.
session_spawn "$work/standin.out" "$standin" --log "$work/standin.log"
wait_for 10 "the stand-in client" grep -qx ready "$work/standin.log"
macros="$work/Held.mpd"
printf 'Hallo Welt\r\nGr\xfc\xdfe, J\xf6rg! Das kostet 5 \x80\r\n: winkt freundlich\r\n' >"$macros"
mkdir -p "$work/data/Kalvox"
options="$work/data/Kalvox/Optionen.dat"
printf 'X|150\r\nY|120\r\nBreite|330\r\nH\xf6he|420\r\nDateiname|%s\r\n' "$macros" >"$options"

mkdir -m 700 "$work/runtime"
XDG_DATA_HOME="$work/data" XDG_RUNTIME_DIR="$work/runtime" LANG=C.UTF-8 \
  session_spawn "$work/kalvox.log" "$kalvox"
kalvoxPid=${session_pids[-1]}
wait_for 15 "the main window" has_window '^Kalvox 5\.2$'
main=$(window_named '^Kalvox 5\.2$')

# --- The stored outer frame, decorations included.
extents=$(xprop -id "$main" _NET_FRAME_EXTENTS)
[[ $extents == *=* ]] || session_fail "the window manager drew no frame"
wait_for 5 "the outer frame at 150,120 sized 330x420" geometry_is "150 120 330 420"

# --- Sending. The list starts below the caption strip (16), tool bar (30) and file-name bar (20),
# inside a one-pixel frame; lines are 16 pixels high. Tool buttons are 28 wide, separators 8.
line_y() { echo $((16 + 30 + 20 + 1 + 16 * $1 + 8)); }
button_x() {  # the centre of ToolButton N
  case $1 in 1) echo 14 ;; 3) echo 50 ;; 4) echo 86 ;; 5) echo 114 ;; 6) echo 150 ;; 7) echo 178 ;;
    8) echo 206 ;; 9) echo 242 ;; 10) echo 270 ;; esac
}
# After each send the client is in front; the user's next click goes to Kalvox once the window
# manager has handed it the focus back.
activate_main() { xdotool windowactivate --sync "$main"; }
click_button() {
  activate_main
  xdotool mousemove --sync --window "$main" "$(button_x "$1")" 30 click 1
}
sent=0
double_click_line() {
  activate_main
  xdotool mousemove --sync --window "$main" 60 "$(line_y "$1")" click --repeat 2 --delay 60 1
  sent=$((sent + 1))
  wait_for 10 "text $sent at the stand-in" texts_received "$sent"
}

double_click_line 0
click_button 7  # shouted
double_click_line 1
click_button 8  # whispered
double_click_line 0
click_button 4  # the emote view: lines go out unchanged
double_click_line 0
click_button 3  # the sound window
wait_for 10 "the sound command" texts_received 5
sent=5  # the sound command was the fifth text
click_button 5  # the speech view again
click_button 6  # normal output again
double_click_line 1

expected=$(printf '%s\n' "Hallo Welt" "! Grüße, Jörg! Das kostet 5 €" "; Hallo Welt" ": winkt freundlich" ".sound" \
  "Grüße, Jörg! Das kostet 5 €")
expect "texts the client received" "$(standin_texts "$work/standin.log")" "$expected"

# --- Parking: another program in front parks the window; switching back brings it back.
xdotool windowactivate --sync "$main"
session_spawn "$work/other.out" "$standin" --log "$work/other.log" --class Notizen --title "Notizen"
wait_for 10 "the other program" grep -qx ready "$work/other.log"
other=$(window_named '^Notizen$')
xdotool windowactivate --sync "$other"
wait_for 5 "the main window parked" position_is "-5000 -5000"
xdotool windowactivate --sync "$main"
wait_for 5 "the main window back" geometry_is "150 120 330 420"

# --- Closing through the window manager (its Alt+F4 sends WM_DELETE_WINDOW) stores the outer
# frame as it stands and the macro file.
xdotool windowsize --sync "$main" 360 500
wait_for 5 "the new size" width_is_not 330
read -r left top width height <<<"$(outer_geometry "$main")"
xdotool windowactivate --sync "$main" key --clearmodifiers alt+F4
wait_for 10 "Kalvox to end" has_ended "$kalvoxPid"
printf 'X|%s\r\nY|%s\r\nBreite|%s\r\nH\xf6he|%s\r\nDateiname|%s\r\n' "$left" "$top" "$width" "$height" "$macros" \
  >"$work/expected-options"
cmp -s "$options" "$work/expected-options" ||
  session_fail "options file: $(od -c "$options" | head -5)"
expect "the keyboard map after Kalvox" "$(xmodmap -pke)" "$keymap_before"

# --- The help button, and the close button. The program runs from a folder of its own, with the
# desktop's opener replaced by one that notes what it was asked to open. The help document is
# looked for in the current folder, beside the program and where an installation puts it: with
# none anywhere a click opens nothing and says nothing, and the close button still ends the
# program (a message box would block it); with one in the current folder, that one is opened.
help_and_close_buttons() {
  mkdir -p "$work/help/bin" "$work/help/opener" "$work/help/none" "$work/help/here"
  cp "$kalvox" "$work/help/bin/kalvox"
  printf '#!/bin/sh\nprintf "%%s\\n" "$@" >>"%s/help/opened"\n' "$work" >"$work/help/opener/xdg-open"
  chmod +x "$work/help/opener/xdg-open"
  printf '%%PDF-1.4\n' >"$work/help/here/Hilfe.pdf"
  wait_for 10 "no main window left" hasNoWindow '^Kalvox 5\.2$'

  start_in() {  # start_in FOLDER: the program started there, with a data folder of its own
    mkdir -p "$work/help/data-${1##*/}"
    session_spawn "$work/help/kalvox-${1##*/}.log" env -C "$1" XDG_DATA_HOME="$work/help/data-${1##*/}" \
      XDG_RUNTIME_DIR="$work/runtime" PATH="$work/help/opener:$PATH" LANG=C.UTF-8 "$work/help/bin/kalvox"
    helpPid=${session_pids[-1]}
    wait_for 15 "the main window" has_window '^Kalvox 5\.2$'
    main=$(window_named '^Kalvox 5\.2$')
  }

  start_in "$work/help/none"
  click_button 9
  click_button 10
  wait_for 10 "the close button to end Kalvox" has_ended "$helpPid"
  grep -qx $'Dateiname|0\r' "$work/help/data-none/Kalvox/Optionen.dat" || session_fail "no settings stored on closing"

  start_in "$work/help/here"
  click_button 9
  wait_for 10 "the help document to be opened" test -s "$work/help/opened"
  expect "what the help button opened" "$(cat "$work/help/opened")" "file://$(realpath "$work/help/here/Hilfe.pdf")"
}
hasNoWindow() { ! has_window "$1"; }

help_and_close_buttons
echo "main window end to end: passed"
