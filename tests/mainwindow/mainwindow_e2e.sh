#!/usr/bin/env bash
# End to end under a window manager that draws frames or a Wayland compositor: the main window
# starts at the stored outer position and size, sends double-clicked lines to a stand-in game
# client (speech normal, shouted and whispered, an emote, umlauts and €), parks while another
# program is in front and comes back without taking the focus or when the user switches to it,
# and stores its settings when the window manager closes it, parked too. Every tool button is
# clicked: the view and mode buttons, the sound button, the help button (with a document in the
# current folder, and with none anywhere) and the close button; the editor button is the editor
# test's.
# Usage: mainwindow_e2e.sh path/to/kalvox path/to/kalvox-standin-x11 [SESSION]
#   SESSION openbox (Xvfb, the default), mutter (GNOME), sway (wlroots) or kwin (KDE Plasma);
#   under the compositors both programs are X11 clients of the compositor's Xwayland.
set -euo pipefail
kalvox=$1 standin=$2 kind=${3:-openbox}
source "$(dirname "$0")/../../tools/wayland-session.sh"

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
size_is() { [ "$(outer_geometry "$main" | cut -d" " -f3,4)" = "$1" ]; }
has_state() { xprop -id "$main" _NET_WM_STATE | grep -qw "$1"; }
width_is_not() { [ "$(outer_geometry "$main" | cut -d" " -f3)" != "$1" ]; }
texts_received() { [ "$(grep -c 'key Return' "$work/standin.log")" -ge "$1" ]; }
# Fails unless the condition holds all along for the milliseconds given (a change that must not
# come).
holds_for() {
  local until=$(($(date +%s%N) + $1 * 1000000)) what=$2
  shift 2
  while (($(date +%s%N) < until)); do
    "$@" >/dev/null 2>&1 || session_fail "$what: it changed"
    sleep 0.05
  done
}
has_ended() { ! kill -0 "$1" 2>/dev/null; }

# What each kind of session needs. sway as a player sets it up for a tool window like this one:
# floating (tiled windows have no position or size of their own), and fronted when a program asks
# for it (sway only marks such a window urgent otherwise).
case $kind in
  openbox) session_start "$work" ;;
  mutter | kwin) wayland_session_start "$kind" "$work/session" ;;
  sway)
    chmod 755 "$work"  # sway's user reaches its folder inside
    wayland_session_start sway "$work/session"
    sway_command() { SWAYSOCK=$(compgen -G "$work/session/runtime/sway-ipc.*.sock") swaymsg "$@" >/dev/null; }
    sway_command 'for_window [class=".*"] floating enable'
    sway_command 'focus_on_window_activation focus'
    ;;
  *) session_fail "unknown session kind: $kind" ;;
esac
# Kalvox binds characters missing from the keyboard map to spare keys while it sends, and gives
# them back when it ends: the map afterwards is the one before.
keymap_before=$(xmodmap -pke)

# The game client's stand-in, and a macro file with umlauts and € in Windows-1252.
session_spawn "$work/standin.out" "$standin" --log "$work/standin.log"
wait_for 10 "the stand-in client" grep -qx ready "$work/standin.log"
macros="$work/Held.mpd"
second='Gr\xfc\xdfe, J\xf6rg! Das kostet 5 \x80' secondSent="Grüße, Jörg! Das kostet 5 €"
printf "Hallo Welt\r\n$second\r\n: winkt freundlich\r\n" >"$macros"
mkdir -p "$work/data/Kalvox"
options="$work/data/Kalvox/Optionen.dat"
printf 'X|150\r\nY|120\r\nBreite|330\r\nH\xf6he|420\r\nDateiname|%s\r\n' "$macros" >"$options"

mkdir -m 700 "$work/runtime"
XDG_DATA_HOME="$work/data" XDG_RUNTIME_DIR="$work/runtime" LANG=C.UTF-8 \
  session_spawn "$work/kalvox.log" "$kalvox"
kalvoxPid=${session_pids[-1]}
wait_for 15 "the main window" has_window '^Kalvox 5\.2$'
main=$(window_named '^Kalvox 5\.2$')

# --- The stored outer frame, decorations included. sway draws no X frame and places floating
# windows itself (centred): there only the size is the stored one.
if [ "$kind" = sway ]; then
  wait_for 5 "the window sized 330x420" size_is "330 420"
else
  extents=$(xprop -id "$main" _NET_FRAME_EXTENTS)
  [[ $extents == *=* ]] || session_fail "the window manager drew no frame"
  wait_for 5 "the outer frame at 150,120 sized 330x420" geometry_is "150 120 330 420"
fi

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

expected=$(printf '%s\n' "Hallo Welt" "! $secondSent" "; Hallo Welt" ": winkt freundlich" ".sound" \
  "$secondSent")
expect "texts the client received" "$(standin_texts "$work/standin.log")" "$expected"

# --- Parking: another program in front parks the window; the game client in front again brings
# it back where it stood, and the client keeps the focus. A compositor keeps every window it
# manages on screen, whatever the X server says: under mutter and kwin the window stays where it
# stands, drawn fully transparent and kept below every other window while parked, so that it stays
# listed (task bar, window switcher, close requests) and the clicks where it stands reach the
# window beneath. sway draws no window transparent: there the window stays in sight.
listed() { wmctrl -l | grep -q "^$(printf '0x%08x' "$main") "; }
transparent() { xprop -id "$main" _NET_WM_WINDOW_OPACITY | grep -q '= 0$'; }
opaque() { xprop -id "$main" _NET_WM_WINDOW_OPACITY | grep -q 'not found'; }
# The pointer over the middle of the window's place finds the window beneath.
pointer_passes() {
  local left top width height
  read -r left top width height <<<"$before"
  xdotool mousemove $((left + width / 2)) $((top + height / 2))
  [ "$(xdotool getmouselocation --shell | sed -n 's/^WINDOW=//p')" != "$main" ]
}
parked() {
  case $kind in
    openbox) position_is "-5000 -5000" && listed ;;
    mutter | kwin) geometry_is "$before" && listed && transparent && has_state _NET_WM_STATE_BELOW &&
      ! has_state _NET_WM_STATE_ABOVE && pointer_passes ;;
    sway) geometry_is "$before" ;;
  esac
}
parks() {
  if [ "$kind" = sway ]; then
    holds_for 1200 "the main window in sight while the watch ticks" parked
  else
    wait_for 5 "the main window parked" parked
  fi
}
back() {
  geometry_is "$before" && opaque && { [ "$kind" = sway ] || has_state _NET_WM_STATE_ABOVE; } &&
    ! has_state _NET_WM_STATE_BELOW
}
comes_back() {
  xdotool windowactivate --sync "$client"
  # Under sway nothing shows when the watch takes the window back: it gets its ticks.
  [ "$kind" != sway ] || holds_for 1200 "the main window in sight while the watch ticks" parked
  # It stays on top as before (sway keeps floating windows on top without this state).
  wait_for 5 "the main window back, on top" back
  expect "the window in front after the main window came back" "$(xdotool getactivewindow)" "$((client))"
}
xdotool windowactivate --sync "$main"
before=$(outer_geometry "$main")
client=$(window_named '^Ultima Online$')
session_spawn "$work/other.out" "$standin" --log "$work/other.log" --class Notizen --title "Notizen"
wait_for 10 "the other program" grep -qx ready "$work/other.log"
other=$(window_named '^Notizen$')
# The other program stands over the middle of the main window's place, as a browser would.
read -r left top width height <<<"$before"
xdotool windowmove --sync "$other" $((left + width / 2 - 100)) $((top + height / 2 - 50))
xdotool windowactivate --sync "$other"
parks
comes_back

# The user switches to the parked window (a click on its task-bar button, Alt+Tab): it is in
# front then, and the watch brings it back.
main_in_front() { [ "$(xdotool getactivewindow)" = "$main" ]; }
if [ "$kind" != sway ]; then
  xdotool windowactivate --sync "$other"
  parks
  wmctrl -i -a "$main"
  wait_for 5 "the parked main window in front" main_in_front
  wait_for 5 "the main window back after switching to it" back
fi

# A native Wayland program in front (zenity, which comes with mutter, on GTK's Wayland backend)
# is no window to the X server, so no title: the window stays parked. It opens while the window
# is parked: mutter focuses no new window that a window kept on top might cover. The compositor's
# Wayland socket: sway's and kwin's in their runtime folder, mutter's named in WAYLAND_DISPLAY.
no_x11_window_in_front() { xprop -root _NET_ACTIVE_WINDOW | grep -qE '0x0$|not found'; }
if [ "$kind" != openbox ]; then
  xdotool windowactivate --sync "$other"
  parks
  XDG_RUNTIME_DIR="$work/session/runtime" WAYLAND_DISPLAY=$(compgen -G "$work/session/runtime/wayland-*[^k]" ||
    echo "$WAYLAND_DISPLAY") GDK_BACKEND=wayland \
    session_spawn "$work/native.log" zenity --info --title Notizen --text "Eine Notiz"
  wait_for 10 "the native Wayland window in front" no_x11_window_in_front
  holds_for 1200 "the main window parked while the native window is in front" parked
  comes_back
fi

# --- Closing through the window manager (wmctrl's close request; the window manager sends
# WM_DELETE_WINDOW) stores the outer frame as it stands and the macro file; a parked window
# stores the place it comes back to. Keys pressed through XTest never reach mutter's own
# bindings, and sway offers no close request to X11 programs: it closes it its own way.
xdotool windowsize --sync "$main" 360 500
wait_for 5 "the new size" width_is_not 330
# Coming back was no event for the user: no mark asking for attention is left on the window.
has_state _NET_WM_STATE_DEMANDS_ATTENTION && session_fail "the main window asks for attention"
before=$(outer_geometry "$main")
read -r left top width height <<<"$before"
case $kind in
  openbox | mutter | kwin)
    xdotool windowactivate --sync "$other"
    parks
    wmctrl -i -c "$main"
    ;;
  sway) sway_command "[id=$main] kill" ;;
esac
wait_for 10 "Kalvox to end" has_ended "$kalvoxPid"
printf 'X|%s\r\nY|%s\r\nBreite|%s\r\nH\xf6he|%s\r\nDateiname|%s\r\n' "$left" "$top" "$width" "$height" "$macros" \
  >"$work/expected-options"
cmp -s "$options" "$work/expected-options" ||
  session_fail "options file: $(od -c "$options" | head -5) expected: $(od -c "$work/expected-options" | head -5)"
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

# The buttons do the same under every window manager; they are clicked once, in the plain X session.
if [ "$kind" = openbox ]; then help_and_close_buttons; fi
echo "main window end to end: passed"
