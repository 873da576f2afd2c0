#!/usr/bin/env bash
# Takes the screenshots for the README under a virtual X server with openbox:
# docs/screenshots/main-window.png (a macro file loaded), main-window-hover.png (the pointer on
# a tool button, its hint in the caption strip), editor.png (the file open in the editor, a line
# of each list selected, the pointer on the speech tool bar's change button) and eingabe.png (the
# entry dialog changing the selected emote, the pointer on its save button).
# Usage: tests/mainwindow/take-screenshots.sh path/to/kalvox
set -euo pipefail
kalvox=$(realpath "$1")
cd "$(dirname "$0")/../.."
source tools/headless-session.sh
work=$(mktemp -d)
trap 'session_end; rm -rf "$work"' EXIT

session_start "$work" 1280x1024  # room for the editor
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

click_at() { xdotool mousemove --sync --window "$1" "$2" "$3" click 1; }
# Whether a client-area pixel of a window is the hover strips' yellow.
is_yellow() { import -window "$1" -crop "1x1+$2+$3" txt:- | grep -q ' yellow$'; }
is_not_yellow() { ! is_yellow "$@"; }
shot() {  # a window with its frame, the pointer drawn in
  import -screen -window root -crop "$(outer_geometry "$1" | awk '{print $3 "x" $4 "+" $1 "+" $2}')" +repage "$2"
}

xdotool windowactivate --sync "$main"
# Select the third line, as a user who has just sent it.
click_at "$main" 60 $((67 + 16 * 2 + 8))
xdotool mousemove --sync 1200 900
wait_for 5 "the strip at rest" is_not_yellow "$main" 290 8
shot "$main" docs/screenshots/main-window.png
xdotool mousemove --sync --window "$main" 206 30  # ToolButton8, whispering
wait_for 5 "the hint on yellow" is_yellow "$main" 290 8
shot "$main" docs/screenshots/main-window-hover.png

# The editor's lines: 16 pixels each below its lists' 1-pixel frame.
speech_line() { echo $((139 + 1 + 8 + 16 * $1)); }
emote_line() { echo $((422 + 1 + 8 + 16 * $1)); }
click_at "$main" 14 30  # ToolButton1: the editor
wait_for 15 "the editor" has_window '^Bearbeitung der Macros: '
editor=$(window_named '^Bearbeitung der Macros: ')
click_at "$editor" 200 "$(speech_line 2)"
click_at "$editor" 200 "$(emote_line 1)"
xdotool mousemove --sync --window "$editor" 58 119  # ToolButton5, change the speech text
wait_for 5 "the speech strip's hint" is_yellow "$editor" 500 92
shot "$editor" docs/screenshots/editor.png

click_at "$editor" 58 402  # ToolButton8, change the emote
wait_for 10 "the entry dialog" has_window 'ndern eines Emotetextes$'
entry=$(window_named 'ndern eines Emotetextes$')
xdotool mousemove --sync --window "$entry" 19 35  # ToolButton1, save
wait_for 5 "the entry dialog's hint" is_yellow "$entry" 400 8
shot "$entry" docs/screenshots/eingabe.png
echo "docs/screenshots/main-window.png, main-window-hover.png, editor.png and eingabe.png taken"
