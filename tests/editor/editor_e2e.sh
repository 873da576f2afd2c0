#!/usr/bin/env bash
# End to end under a virtual X server: the main window opens the macro editor, and every button
# of the editor and of the entry dialog is clicked once with real pointer and keyboard input.
# Speech texts and emotes go in through the entry dialog (one entry is typed and cancelled), are
# changed and deleted; a real drag moves the first speech text onto the third and a drag from the
# speech list onto the emote list is refused; the save dialog takes a name without extension and
# the file holds the expected bytes. A new list empties the editor (the unsaved-changes question
# answered No, so saving finds empty lists), loading the file fills it again, and after closing
# the main window shows the file's list. Keys are typed only once the window meant for them has
# the keyboard focus.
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

# Client coordinates of the editor's controls: the tool bars' button centres and the lists' lines.
toolBar1=35 toolBar2=119 toolBar3=402
newList=(19 $toolBar1) loadButton=(58 $toolBar1) saveButton=(97 $toolBar1) closeButton=(144 $toolBar1)
addSpeech=(19 $toolBar2) changeSpeech=(58 $toolBar2) deleteSpeech=(97 $toolBar2)
addEmote=(19 $toolBar3) changeEmote=(58 $toolBar3) deleteEmote=(97 $toolBar3)
listBox1Row() { echo $((139 + 1 + 8 + 16 * $1)); }
listBox2Row() { echo $((422 + 1 + 8 + 16 * $1)); }
# The entry dialog's ToolButton1 ("Speichern") and ToolButton2 ("Abbruch").
confirmButton=(19 35) cancelButton=(58 35)

# Waits for the window titled like the pattern and for its keyboard focus; sets $focused.
hasFocus() { [ "$(xdotool getwindowfocus)" = "$1" ]; }
awaitFocus() {
  local what=$1 title=$2
  wait_for 10 "$what" has_window "$title"
  focused=$(window_named "$title")
  wait_for 10 "$what to have the keyboard focus" hasFocus "$focused"
}

# Opens the entry dialog with an editor button, types into its field (which has the focus from
# the start), and closes it with one of its buttons.
enter() {
  local button=("${!1}") title=$2 keys=$3 text=$4 closeWith=("${!5}")
  clickAt "$editor" "${button[@]}"
  awaitFocus "the entry dialog" "$title"
  [ -z "$keys" ] || xdotool key $keys
  xdotool type --delay 20 "$text"
  clickAt "$focused" "${closeWith[@]}"
  wait_for 10 "the entry dialog to close" hasNoWindow "$title"
}
add() { enter "$1" "$2" "" "$3" confirmButton[@]; }
# Appends to the field's text, so what ends up in the list shows that the field was filled.
change() { enter "$1" "$2" End "$3" confirmButton[@]; }

# Selects a line with a click, then deletes it with the delete button, answering Yes.
deleteLine() {
  local row=$1 button=("${!2}")
  clickAt "$editor" 200 "$row"
  clickAt "$editor" "${button[@]}"
  awaitFocus "the delete question" '^Frage$'
  xdotool key Return  # Yes, the default button
  wait_for 10 "the delete question to close" hasNoWindow '^Frage$'
}

# Drags from one point of the editor to another: press, move past the 5-pixel threshold and on,
# release.
drag() {
  local x=$1 from=$2 to=$3 y
  xdotool mousemove --sync --window "$editor" "$x" "$from" mousedown 1
  for y in $((from + 3)) $((from + 7)) $(((from + to) / 2)) "$to"; do
    xdotool mousemove --sync --window "$editor" "$x" "$y"
  done
  xdotool mouseup 1
}

speechTitle='^Hinzufügen eines Sprachtextes$' emoteTitle='^Hinzufügen eines Emotetextes$'
add addSpeech[@] "$speechTitle" '  A Grüße '
add addSpeech[@] "$speechTitle" 'B'
add addSpeech[@] "$speechTitle" 'C'
add addSpeech[@] "$speechTitle" 'D'
enter addSpeech[@] "$speechTitle" "" 'verworfen' cancelButton[@]
add addEmote[@] "$emoteTitle" 'winkt'
add addEmote[@] "$emoteTitle" 'nickt'
add addEmote[@] "$emoteTitle" 'lacht'

# A onto C: B, C, A, D. Then B dragged onto the emote list, where it is refused: nothing moves in
# either list (the emote list has "lacht" selected, which an accepted drop would move).
drag 200 "$(listBox1Row 0)" "$(listBox1Row 2)"
drag 200 "$(listBox1Row 0)" "$(listBox2Row 0)"

# C becomes "Cx", D is deleted; the emote "winkt" becomes "winkt!", "nickt" is deleted.
clickAt "$editor" 200 "$(listBox1Row 1)"
change changeSpeech[@] '^Ändern eines Sprachtextes$' 'x'
deleteLine "$(listBox1Row 3)" deleteSpeech[@]
clickAt "$editor" 200 "$(listBox2Row 0)"
change changeEmote[@] '^Ändern eines Emotetextes$' '!'
deleteLine "$(listBox2Row 1)" deleteEmote[@]

# Save under a typed name without extension.
clickAt "$editor" "${saveButton[@]}"
awaitFocus "the save dialog" '^Speichern unter$'
xdotool type --delay 10 "$work/Makros"
xdotool key Return
printf 'B\r\nCx\r\nA Gr\xfc\xdfe\r\n: winkt!\r\n: lacht\r\n' >"$work/expected"
wait_for 10 "the macro file" fileHolds "$work/Makros.mpd" "$work/expected"
wait_for 10 "the editor's caption" has_window '^Bearbeitung der Macros: Makros\.mpd$'

# A change, then a new list: the unsaved-changes question, answered No, and both lists are empty
# all the same, so saving finds nothing to save.
add addSpeech[@] "$speechTitle" 'E'
clickAt "$editor" "${newList[@]}"
awaitFocus "the unsaved-changes question" '^Frage$'
xdotool key Escape  # No
wait_for 10 "the editor's caption without a file" has_window '^Bearbeitung der Macros$'
clickAt "$editor" "${saveButton[@]}"
awaitFocus "the empty-lists notice" '^Hinweis$'
xdotool key Return
wait_for 10 "the notice to close" hasNoWindow '^Hinweis$'

# Load the saved file: the caption names it, and its first speech line can be selected (it shows
# in blue).
clickAt "$editor" "${loadButton[@]}"
awaitFocus "the open dialog" '^Öffnen$'
xdotool type --delay 10 "$work/Makros.mpd"
xdotool key Return
wait_for 10 "the loaded file in the editor's caption" has_window '^Bearbeitung der Macros: Makros\.mpd$'
xdotool mousemove 1270 1010
noSelection=$(bluePixels "$editor")
clickAt "$editor" 200 "$(listBox1Row 0)"
xdotool mousemove 1270 1010
lineSelected() { (($(bluePixels "$editor") >= noSelection + 16 * 500)); }
wait_for 10 "a selected line in the loaded speech list" lineSelected

# Nothing is unsaved: closing asks nothing, and the main window reloads: its list shows the
# file's speech lines with the first one selected, in blue.
clickAt "$editor" "${closeButton[@]}"
wait_for 10 "the editor to close" hasNoWindow '^Bearbeitung der Macros'
xdotool mousemove 1270 1010
listShown() { (($(bluePixels "$main") >= emptyList + 16 * 100)); }
wait_for 10 "a selected line in the main window's list" listShown
echo "editor end-to-end run passed"
