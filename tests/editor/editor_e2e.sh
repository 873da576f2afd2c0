#!/usr/bin/env bash
# End to end under a virtual X server: the main window opens the macro editor; four speech texts
# and an emote go in through the entry dialog; a real drag moves the first speech text onto the
# third; the save dialog takes a name without extension; after closing, the file holds the
# expected bytes and the main window shows its list.
# Usage: editor_e2e.sh path/to/kalvox
set -euo pipefail
kalvox=$1
source "$(dirname "$0")/../../tools/headless-session.sh"

work=$(mktemp -d)
trap 'session_end; rm -rf "$work"' EXIT
session_fail() {
  echo "FAILED: $*" >&2
  cat "$work/kalvox.log" >&2 2>/dev/null || true
  import -window root "$work/failure.png" 2>/dev/null && cp "$work/failure.png" "${TMPDIR:-/tmp}/kalvox-editor-e2e-failure.png"
  exit 1
}

hasNoWindow() { ! has_window "$1"; }
fileHolds() { [ -f "$1" ] && cmp -s "$1" "$2"; }

# Clicks a point of a window's client area.
clickAt() { xdotool mousemove --sync --window "$1" "$2" "$3" click 1; }

# Pixels of pure blue, the colour of a selected list line.
bluePixels() {
  import -window "$1" png:- | convert - -fill black +opaque 'rgb(0,0,255)' -fill white -opaque 'rgb(0,0,255)' \
    -colorspace gray -format '%[fx:round(mean*w*h)]' info:
}

session_start "$work"

# A German keyboard has keys for the umlauts, so typing them needs no passing key remaps.
setxkbmap -layout de

mkdir -m 700 "$work/runtime"
session_spawn "$work/kalvox.log" env XDG_DATA_HOME="$work/data" XDG_RUNTIME_DIR="$work/runtime" "$kalvox"
wait_for 15 "the main window" has_window '^Kalvox 5\.2$'
main=$(window_named '^Kalvox 5\.2$')
xdotool mousemove 1270 1010  # the pointer off every window: no hover colours in the pictures
emptyList=$(bluePixels "$main")
# The main window's ToolButton1, the first button of its tool bar below the 16-pixel strip.
clickAt "$main" 14 30
wait_for 15 "the editor" has_window '^Bearbeitung der Macros$'
editor=$(window_named '^Bearbeitung der Macros$')

# Client coordinates of the editor's controls.
toolBar1=35 toolBar2=119 toolBar3=402
addSpeech=(19 $toolBar2) addEmote=(19 $toolBar3)
saveButton=(97 $toolBar1) closeButton=(144 $toolBar1)
listBox1Row() { echo $((139 + 1 + 8 + 16 * $1)); }

# Types a text into the entry dialog and confirms it with its ToolButton1.
enter() {
  local button=("${!1}") title=$2 text=$3
  clickAt "$editor" "${button[@]}"
  wait_for 10 "the entry dialog" has_window "$title"
  local dialog
  dialog=$(window_named "$title")
  clickAt "$dialog" 400 85  # into Edit1
  xdotool type --delay 20 "$text"
  clickAt "$dialog" 19 35
  wait_for 10 "the entry dialog to close" hasNoWindow "$title"
}

enter addSpeech[@] '^Hinzufügen eines Sprachtextes$' '  A Grüße '
enter addSpeech[@] '^Hinzufügen eines Sprachtextes$' 'B'
enter addSpeech[@] '^Hinzufügen eines Sprachtextes$' 'C'
enter addSpeech[@] '^Hinzufügen eines Sprachtextes$' 'D'
enter addEmote[@] '^Hinzufügen eines Emotetextes$' 'winkt'

# Drag A onto C: press, move past the 5-pixel threshold and on, release.
x=200
xdotool mousemove --sync --window "$editor" $x "$(listBox1Row 0)" mousedown 1
for y in $(($(listBox1Row 0) + 3)) $(($(listBox1Row 0) + 7)) $(($(listBox1Row 1))) $(listBox1Row 2); do
  xdotool mousemove --sync --window "$editor" $x "$y"
done
xdotool mouseup 1

# Save under a typed name without extension.
clickAt "$editor" "${saveButton[@]}"
wait_for 10 "the save dialog" has_window '^Speichern unter$'
xdotool type --delay 10 "$work/Makros"
xdotool key Return
printf 'B\r\nC\r\nA Gr\xfc\xdfe\r\nD\r\n: winkt\r\n' >"$work/expected"
wait_for 10 "the macro file" fileHolds "$work/Makros.mpd" "$work/expected"
wait_for 10 "the editor's caption" has_window '^Bearbeitung der Macros: Makros\.mpd$'

# Everything is saved: closing asks nothing, and the main window reloads: its list shows the
# file's speech lines with the first one selected, in blue.
clickAt "$editor" "${closeButton[@]}"
wait_for 10 "the editor to close" hasNoWindow '^Bearbeitung der Macros'
xdotool mousemove 1270 1010
listShown() { (($(bluePixels "$main") >= emptyList + 16 * 100)); }
wait_for 10 "a selected line in the main window's list" listShown
echo "editor end-to-end run passed"
