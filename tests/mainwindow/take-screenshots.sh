#!/usr/bin/env bash
# Takes the main window's screenshots for the README under a virtual X server with openbox:
# docs/screenshots/main-window.png (a macro file loaded) and main-window-hover.png (the pointer on
# a tool button, its hint in the caption strip).
# Usage: tests/mainwindow/take-screenshots.sh path/to/kalvox
set -euo pipefail
kalvox=$(realpath "$1")
cd "$(dirname "$0")/../.."
source tools/headless-session.sh
work=$(mktemp -d)
trap 'session_end; rm -rf "$work"' EXIT

session_start "$work" 800x600
macros="$work/Thorwald.mpd"
printf 'Seid gegr\xfc\xdft, Reisende!\r\nWer wagt es, mich zu st\xf6ren?\r\nEin Bier, Wirt!\r\nDas macht 5 \x80, bitte.\r\nHabt Ihr den Drachen gesehen?\r\nLebt wohl!\r\n: verneigt sich tief\r\n: l\xe4chelt verschmitzt\r\n' >"$macros"
mkdir -p "$work/data/Kalvox"
printf 'X|30\r\nY|30\r\nBreite|301\r\nH\xf6he|300\r\nDateiname|%s\r\n' "$macros" >"$work/data/Kalvox/Optionen.dat"
mkdir -m 700 "$work/runtime"
XDG_DATA_HOME="$work/data" XDG_RUNTIME_DIR="$work/runtime" session_spawn "$work/kalvox.log" "$kalvox"
wait_for 15 "the main window" has_window '^Kalvox 5\.2$'
main=$(window_named '^Kalvox 5\.2$')
geometry_is() { [ "$(outer_geometry "$main")" = "$1" ]; }
wait_for 5 "the stored size" geometry_is "30 30 301 300"
strip_is_yellow() { import -window "$main" -crop 1x1+290+8 txt:- | grep -q ' yellow$'; }
xdotool windowactivate --sync "$main"
# Select the third line, as a user who has just sent it.
xdotool mousemove --sync --window "$main" 60 $((67 + 16 * 2 + 8)) click 1
xdotool mousemove --sync 700 500
strip_at_rest() { ! strip_is_yellow; }
wait_for 5 "the strip at rest" strip_at_rest
shot() {  # the window with its frame, the pointer drawn in
  import -screen -window root -crop "$(outer_geometry "$main" | awk '{print $3 "x" $4 "+" $1 "+" $2}')" +repage "$1"
}
shot docs/screenshots/main-window.png
xdotool mousemove --sync --window "$main" 206 30  # ToolButton8, whispering
wait_for 5 "the hint on yellow" strip_is_yellow
shot docs/screenshots/main-window-hover.png
echo "docs/screenshots/main-window.png and main-window-hover.png taken"
