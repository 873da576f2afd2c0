#!/usr/bin/env bash
# Takes the editor's screenshots for the README under a virtual X server with openbox:
# docs/screenshots/editor.png (a macro file open, a line of each list selected, the pointer on
# the speech tool bar's change button, its hint in the strip above) and eingabe.png (the entry
# dialog changing the selected emote, the pointer on its save button).
# Usage: tests/editor/take-screenshots.sh path/to/kalvox
set -euo pipefail
kalvox=$(realpath "$1")
cd "$(dirname "$0")/../.."
source tools/headless-session.sh
work=$(mktemp -d)
trap 'session_end; rm -rf "$work"' EXIT

session_start "$work" 1280x1024
macros="$work/H$(printf '\xe4')ndler.mpd"
printf 'Seid gegr\xfc\xdft, Reisende!\r\nWas darf es sein?\r\nIch habe gute Waren aus Britain.\r\nLebt wohl und gebt auf Euch acht.\r\n: verbeugt sich tief\r\n: l\xe4chelt freundlich\r\n: winkt zum Abschied\r\n' >"$macros"
mkdir -p "$work/data/Kalvox"
printf 'X|30\r\nY|30\r\nBreite|301\r\nH\xf6he|300\r\nDateiname|%s\r\n' "$macros" >"$work/data/Kalvox/Optionen.dat"
mkdir -m 700 "$work/runtime"
XDG_DATA_HOME="$work/data" XDG_RUNTIME_DIR="$work/runtime" session_spawn "$work/kalvox.log" "$kalvox"
wait_for 15 "the main window" has_window '^Kalvox 5\.2$'
main=$(window_named '^Kalvox 5\.2$')

clickAt() { xdotool mousemove --sync --window "$1" "$2" "$3" click 1; }
# Whether a client-area pixel of a window is the hover strips' yellow.
isYellow() { import -window "$1" -crop "1x1+$2+$3" txt:- | grep -q ' yellow$'; }
shot() {  # the window with its frame
  import -screen -window root -crop "$(outer_geometry "$1" | awk '{print $3 "x" $4 "+" $1 "+" $2}')" +repage "$2"
}

# Client coordinates of the editor's controls: the centres of its second buttons, and its lists'
# lines (16 pixels each below a 1-pixel frame).
changeSpeech=(58 119) changeEmote=(58 402)
speechLine() { echo $((139 + 1 + 8 + 16 * $1)); }
emoteLine() { echo $((422 + 1 + 8 + 16 * $1)); }

clickAt "$main" 14 30  # ToolButton1: the editor
wait_for 15 "the editor" has_window '^Bearbeitung der Macros: '
editor=$(window_named '^Bearbeitung der Macros: ')
clickAt "$editor" 200 "$(speechLine 2)"
clickAt "$editor" 200 "$(emoteLine 1)"
xdotool mousemove --sync --window "$editor" "${changeSpeech[@]}"
wait_for 5 "the speech strip's hint" isYellow "$editor" 500 92
shot "$editor" docs/screenshots/editor.png

clickAt "$editor" "${changeEmote[@]}"
wait_for 10 "the entry dialog" has_window 'ndern eines Emotetextes$'
entry=$(window_named 'ndern eines Emotetextes$')
xdotool mousemove --sync --window "$entry" 19 35  # ToolButton1, save
wait_for 5 "the entry dialog's hint" isYellow "$entry" 400 8
shot "$entry" docs/screenshots/eingabe.png
echo "docs/screenshots/editor.png and eingabe.png taken"
