#!/usr/bin/env bash
# End to end under Wine, with real pointer and keyboard input (xdotool on Wine's windows):
# kalvox.exe starts at the stored outer frame with its title and window styles, shows hints in
# its caption strip, opens the help document (next to the program, else by its bare name), shows
# the "Info" notice without a client, sends double-clicked lines to the Win32 stand-in client
# (speech normal, shouted and whispered, emotes, umlauts and €, both views switched by the tool
# buttons, after the client has been idle), adds a line through the editor and the entry dialog,
# reorders by dragging, saves, clicks every other button of the editor and the entry dialog,
# parks off screen while another program is in front (out of sight, still listed by the window
# manager, back when the user switches to it), stays open when its settings cannot be written,
# and stores them at close, but nothing when the session ends during the start-up's error box.
# The start-up show command (minimised, maximised) is honoured. Takes
# screenshots of the three windows.
# Runs inside cmake/run-under-wine, which provides the X server and the Wine prefix.
# Usage: win32ui_e2e.sh kalvox.exe window-probe.exe standin-win32.exe SCREENSHOT_FOLDER
set -euo pipefail
kalvox=$1 probe=$2 standin=$3 shots=$4

source "$(dirname "$0")/../support/wine-test-lib.sh"
wine_test_before_end() {
  [ -n "${pdf_class:-}" ] && wine reg add 'HKCR\.pdf' /ve /d "$pdf_class" /f >/dev/null 2>&1
  wine reg delete 'HKCR\KalvoxHelpTest' /f >/dev/null 2>&1 || true
}
wine_test_evidence() {
  # What the client had received by then, and which window was in front.
  [ -f "${record:-}" ] && { echo "the stand-in's record:"; tr -d '\r' <"$record" | tail -40 | tr '\n' ' '; } >&2
  echo "in front: $(probe focus 2>/dev/null); the main window: $(probe frame "${main:-Kalvox 5.2}" 2>/dev/null)" \
    "$(probe style "${main:-Kalvox 5.2}" 2>/dev/null)" >&2
  import -window root "${TMPDIR:-/tmp}/kalvox-win32ui-failure.png" 2>/dev/null || true
  echo "(screen: ${TMPDIR:-/tmp}/kalvox-win32ui-failure.png)" >&2
}
# A command that fails outside the checks ends the test the same way, with what it shows.
trap 'fail "line $LINENO: a command failed"' ERR
expect() {  # expect WHAT ACTUAL EXPECTED
  [ "$2" = "$3" ] || fail "$1: got '$2', expected '$3'"
}

# Wine takes command lines as UTF-8 and runs with the ANSI code page 1252 in this locale.
export LC_ALL=C.UTF-8
# The probe reads the windows through user32; its answers are Windows-1252 text with DOS line
# ends.
probe() { wine "$probe" "$@" 2>/dev/null | iconv -f CP1252 -t UTF-8 | tr -d '\r'; }
windows_path() { local path=${1//\//\\}; echo "Z:$path"; }
# Clicks at a screen point given as "X Y".
click_at() { xdotool mousemove --sync $1 click 1; }
double_click_at() { xdotool mousemove --sync $1 click --repeat 2 --delay 80 1; }
# A screen point the probe works out ("X Y"), asked again for a few seconds until it answers.
point() {
  local answer deadline=$((SECONDS + 5))
  while :; do
    answer=$(probe "$@" | grep -E '^-?[0-9]+ -?[0-9]+( |$)' | tail -1)
    [ -n "$answer" ] && { echo "$answer"; return; }
    ((SECONDS < deadline)) || break
    sleep 0.2
  done
  echo "FAILED: no point for '$*': $(wine "$probe" "$@" 2>&1 | tr -d '\r')" >&2
  return 1
}
button() { point button "$1" "$2" "$3"; }  # TITLE BAR COMMAND
line_at() { point line "$1" "$2" "$3"; }      # TITLE LIST INDEX

main="Kalvox 5.2"
mkdir -p "$shots"
shoot() {  # shoot TITLE NAME: a screenshot of the window, cut out of the screen by its frame
  local x y w h
  read -r x y w h <<<"$(probe frame "$1")"
  import -window root -crop "${w}x${h}+${x}+${y}" +repage "$shots/$2"
}
# Wine draws the window frames itself, as on Windows; a window manager comes only for the
# foreground watch.
probe undecorated
# Whether the window manager lists a window of that title (task bar, switching, close requests).
listed() {
  local id
  for id in $(xdotool search --name "^$1\$" 2>/dev/null); do
    xprop -root _NET_CLIENT_LIST | grep -qi "$(printf '0x%x' "$id")\b" && return 0
  done
  return 1
}

# --- A private profile: the data folder lives in it.
profile="$work/profile"
datadir="$profile/appdata/local/Kalvox"
mkdir -p "$datadir"
macros="$work/Held.mpd"
printf 'Hallo Welt\r\nGr\xfc\xdfe, J\xf6rg! Das kostet 5 \x80\r\n: winkt freundlich\r\n' >"$macros"
options="$datadir/Optionen.dat"
stored_options() {  # the options file with this frame and the macro file
  printf 'X|%s\r\nY|%s\r\nBreite|%s\r\nH\xf6he|%s\r\nDateiname|%s\r\n' "$1" "$2" "$3" "$4" "$(windows_path "$macros")"
}
stored_options 600 120 330 420 >"$options"
cp "$options" "$work/options-at-start"

start_kalvox() {  # start_kalvox SHOW_COMMAND
  # Not through a pipe: the program would hold it open.
  wine "$probe" start "$1" "$(windows_path "$profile")" "$(windows_path "$work")" "$(windows_path "$kalvox")" \
    </dev/null >"$work/started" 2>&1 || fail "kalvox.exe did not start: $(cat "$work/started")"
  probe wait 30 "$main" || fail "no window titled '$main'"
}
close_and_wait() {
  probe gone 15 "$main" || fail "Kalvox did not close"
}
frame_is() { [ "$(probe frame "$main")" = "$1" ]; }
# The foreground watch parks the main window while no window of its list is in front (for a
# moment, say, while a new window comes up); the user's next click waits until it is back.
on_screen() { wait_for 15 "the main window on screen" frame_is "600 120 330 420"; }
# Sets $at to a point of the main window (main_point button|line_at ARGUMENTS...) once the window
# stands on screen with it: a tick of the watch may park it between the two questions.
main_point() {
  local deadline=$((SECONDS + 15))
  on_screen
  at=$("$@")
  while [[ $at == -* ]]; do
    echo "note: the main window left the screen right after it was seen there ($at; in front: $(probe focus))" >&2
    ((SECONDS < deadline)) || fail "the main window did not come back on screen"
    sleep 0.2
    on_screen
    at=$("$@")
  done
}
click_main() { main_point button "$main" 0 "$1"; click_at "$at"; }

# --- The start-up show command: minimised without activation, and maximised. Closing stores
# the normal frame, not the minimised or maximised one.
start_kalvox 7
expect "started with SW_SHOWMINNOACTIVE" "$(probe style "$main" | cut -d' ' -f1)" "minimized"
probe close "$main"
close_and_wait
cmp -s "$options" "$work/options-at-start" || fail "closing minimised stored: $(od -c "$options" | head -5)"
start_kalvox 3
expect "started with SW_SHOWMAXIMIZED" "$(probe style "$main" | cut -d' ' -f1)" "maximized"
probe close "$main"
close_and_wait
cmp -s "$options" "$work/options-at-start" || fail "closing maximised stored: $(od -c "$options" | head -5)"

# --- Logging off while the start-up's error box about a stored value that is no number waits for
# the user (autostart, then logging off at once): the answer is yes and nothing is stored, the
# file stays as it was, byte for byte.
stored_options abc 120 330 420 >"$options"
cp "$options" "$work/options-not-a-number"
start_kalvox 1  # the main window shows after its start-up: the window of its title is the box
box_says() { probe texts "$main" Static | grep -qxF "$1"; }
wait_for 15 "the start-up's error box" box_says "'abc' ist kein gültiger Integerwert."
expect "the answer to the log-off" "$(probe endsession TKalvoxHauptformular)" "yes"
close_and_wait
cmp -s "$options" "$work/options-not-a-number" ||
  fail "logging off during the start-up's error box stored: $(od -c "$options" | head -5)"
cp "$work/options-at-start" "$options"

# --- A normal start: the stored outer frame, the title, stay-on-top with a task-bar button and
# no maximise box.
start_kalvox 1
expect "outer frame" "$(probe frame "$main")" "600 120 330 420"
expect "window styles" "$(probe style "$main")" \
  "normal topmost=yes maximizebox=no appwindow=yes owned=no enabled=yes"
expect "file-name bar" "$(probe texts "$main" KalvoxPanel | sed -n 2p)" "Held.mpd"

# --- Hints show in the caption strip, on yellow, while the pointer rests on a tool button.
caption_strip_is() { [ "$(probe texts "$1" KalvoxPanel | head -1)" = "$2" ]; }
hover_main() { main_point "$@"; xdotool mousemove --sync $at; }
hover_main button "$main" 0 9
wait_for 10 "the hint of ToolButton9" caption_strip_is "$main" " Hilfe aufrufen"
hover_main button "$main" 0 10
wait_for 10 "the hint of ToolButton10" caption_strip_is "$main" " Programm schließen"
shoot "$main" main-window-wine.png
hover_main line_at "$main" 0 1
wait_for 10 "the caption strip at rest" caption_strip_is "$main" ""

# --- Help: the document next to the program opens with the program the system has for it. For
# the test that is the stand-in, with the document's path as its title; the prefix's own
# association comes back at the end.
pdf_class=$(wine reg query 'HKCR\.pdf' /ve 2>/dev/null | tr -d '\r' | awk '/REG_SZ/ {print $3}')
pdf_class=${pdf_class:-pdffile}
wine reg add 'HKCR\.pdf' /ve /d KalvoxHelpTest /f >/dev/null 2>&1
wine reg add 'HKCR\KalvoxHelpTest\shell\open\command' /ve /f >/dev/null 2>&1 \
  /d "\"$(windows_path "$standin")\" --record \"$(windows_path "$work/opened.txt")\" --class KalvoxHilfe --title \"%1\""
help_opens() {  # help_opens DOCUMENT: ToolButton9 opens it
  click_main 9
  probe wait 15 "$1" || fail "Help did not open $1"
  probe close "$1"
  probe gone 10 "$1" || fail "the document's window did not close"
}
help_opens "$(windows_path "$(dirname "$kalvox")/Hilfe.pdf")"

# --- No client: the "Info" notice, above all windows.
main_point line_at "$main" 0 0
double_click_at "$at"
probe wait 10 Info || fail "no 'Info' notice without a client"
expect "the notice's styles" "$(probe style Info | cut -d' ' -f2)" "topmost=yes"
probe texts Info Static | grep -qx "Bitte zuerst einen entsprechenden Client starten." ||
  fail "the notice says: $(probe texts Info Static)"
click_at "$(point child Info Button 0 | awk '{print $1 + $3 / 2, $2 + $4 / 2}')"
probe gone 10 Info || fail "the notice did not close"

# --- Sending to the stand-in client: Escape, the character 27, the text, Return, in order. The
# stand-in's window (100, 100, 400 x 300) stays clear of Kalvox's, so no click can reach it.
record="$work/record.txt"
start_client() {
  wine "$standin" --record "$(windows_path "$record")" </dev/null >/dev/null 2>&1 &
  wine_test_pids+=($!)
  probe wait 30 "Ultima Online" || fail "the stand-in client did not start"
}
start_client
sent=0
returns_received() { [ "$(grep -c '^key 13' "$record" 2>/dev/null)" -ge "$1" ]; }
send_line() {  # send_line INDEX: double-click that line, wait until the client has the Return
  main_point line_at "$main" 0 "$1"
  double_click_at "$at"
  sent=$((sent + 1))
  wait_for 15 "text $sent at the stand-in" returns_received "$sent"
}
send_line 0
click_main 7  # shouted
send_line 1
click_main 8  # whispered
send_line 0
# Views switched by the tool buttons, then lines sent in both views and in two output modes (in
# the emote view lines go out unchanged whatever the mode). Before the first line after a switch
# the client reads no message for over five seconds, which Wine takes for hung if the client has
# not yet run when it is asked to take its activation: its Escape key press must arrive all the
# same.
client_idle() { sleep 6; }
click_main 4  # the emote view
expect "the emote view's button" "$(probe checked "$main" 4)" "yes"
client_idle
send_line 0
click_main 6  # normal
send_line 0
click_main 5  # the speech view
expect "the speech view's button" "$(probe checked "$main" 5)" "yes"
client_idle
send_line 0
click_main 7  # shouted
click_main 4
send_line 0
click_main 5
send_line 1
click_main 6
click_main 3  # the sound window
sent=$((sent + 1))
wait_for 15 "the sound command at the stand-in" returns_received "$sent"

expected_record() {
  local text byte
  echo ready
  for text in "$@"; do
    echo "key 27"
    echo "char 27"
    for byte in $(printf '%s' "$text" | od -An -tu1); do echo "char $byte"; done
    echo "key 13"
  done
}
expected_record "Hallo Welt" "$(printf '! Gr\xfc\xdfe, J\xf6rg! Das kostet 5 \x80')" "; Hallo Welt" \
  ": winkt freundlich" ": winkt freundlich" "Hallo Welt" ": winkt freundlich" \
  "$(printf '! Gr\xfc\xdfe, J\xf6rg! Das kostet 5 \x80')" ".sound" >"$work/expected-record"
tr -d '\r' <"$record" >"$work/record-lines"
diff "$work/expected-record" "$work/record-lines" >&2 || fail "what the client received"

# --- The editor: add a speech text through the entry dialog, save, close.
editor="Bearbeitung der Macros: Held.mpd"
click_main 1
probe wait 15 "$editor" || fail "the editor did not open"
expect "the main window while the editor is open" "$(probe style "$main" | cut -d' ' -f6)" "enabled=no"
expect "speech entry selected" "$(probe selected "$editor" 0)" "0"
# The speech tool bar's hints show in its own strip (Panel3), the top strip stays empty.
xdotool mousemove --sync $(button "$editor" 1 4)
speech_strip_is() { [ "$(probe texts "$editor" KalvoxPanel | sed -n '1p;3p' | tr '\n' '|')" = "$1" ]; }
wait_for 10 "the hint of the editor's ToolButton4" speech_strip_is "| Neuen Sprachtext hinzufügen|"
shoot "$editor" editor-wine.png

click_at "$(button "$editor" 1 4)"  # ToolButton4: a new speech text
entry="Hinzufügen eines Sprachtextes"
probe wait 15 "$entry" || fail "the entry dialog did not open"
in_front() { [ "$(probe focus)" = "$1" ]; }
wait_for 10 "the entry dialog in front" in_front "$entry"
xdotool type --delay 40 "  Seid gegruesst, Reisende  "
edit_holds() { [ "$(probe texts "$entry" Edit)" = "$1" ]; }
wait_for 10 "the typed text" edit_holds "  Seid gegruesst, Reisende  "
xdotool mousemove --sync $(button "$entry" 0 1)
wait_for 10 "the hint of the entry dialog's ToolButton1" caption_strip_is "$entry" " Speichern"
shoot "$entry" eingabe-wine.png
click_at "$(button "$entry" 0 1)"  # ToolButton1: Speichern
probe gone 10 "$entry" || fail "the entry dialog did not close"
expect "the new entry selected" "$(probe selected "$editor" 0)" "2"

# Drag and drop within a list: a press that moves less than 5 pixels is no drag (the file below
# shows no move); a drag onto the other list is refused; "Seid gegruesst" dragged onto the first
# line moves there.
# The list takes the mouse capture when it has handled the press and lets it go in the handler
# of the release, before the drop; what the probe asks next is handled after that handler.
capture_is() { [ "$(probe capture "$editor")" = "$1" ]; }
drag() {  # drag FROM_POINT TO_POINT
  xdotool mousemove --sync $1 mousedown 1
  wait_for 10 "the press in the list" capture_is ListBox
  xdotool mousemove --sync $2 mouseup 1
  wait_for 10 "the release in the list" capture_is none
}
read -r x y <<<"$(line_at "$editor" 0 1)"
drag "$x $((y + 6))" "$x $((y + 10))"  # from near the bottom of line 1 into line 2: 4 pixels
expect "a press moved 4 pixels" "$(probe selected "$editor" 0)" "1"
drag "$(line_at "$editor" 1 0)" "$(line_at "$editor" 0 0)"
expect "the emote list after a drag onto the speech list" "$(probe selected "$editor" 1)" "0"
expect "the speech list after a drag from the emote list" "$(probe selected "$editor" 0)" "1"
drag "$(line_at "$editor" 0 2)" "$(line_at "$editor" 0 0)"
expect "the dragged line selected where it was dropped" "$(probe selected "$editor" 0)" "0"

before_save=$(od -An -tx1 "$macros")
click_at "$(button "$editor" 0 2)"  # ToolButton2: the save dialog proposes the current file
# The save dialog in front, with the proposed name in its field: Return takes it, once. The
# editor is in front again only after the save, so no later key can land in the dialog.
save_dialog_ready() {
  local title
  title=$(probe focus)
  [ -n "$title" ] && [ "$title" != "$editor" ] && probe texts "$title" Edit | grep -q "Held.mpd"
}
wait_for 15 "the save dialog with the proposed name" save_dialog_ready
xdotool key Return
macros_written() { [ "$(od -An -tx1 "$macros")" != "$before_save" ]; }
wait_for 20 "the macro file to be written" macros_written
editor_in_front() { [ "$(probe focus)" = "$editor" ]; }
wait_for 15 "the editor in front after the save" editor_in_front
printf 'Seid gegruesst, Reisende\r\nHallo Welt\r\nGr\xfc\xdfe, J\xf6rg! Das kostet 5 \x80\r\n: winkt freundlich\r\n' \
  >"$work/expected-macros"
cmp -s "$macros" "$work/expected-macros" || fail "macro file: $(od -c "$macros" | head -8)"
# Every other button of the editor and the entry dialog, each checked by what it did. A click
# waits until the window takes input again after the dialog or question before.
window_ready() { [ "$(probe style "$1" | cut -d' ' -f6)" = "enabled=yes" ] && [ "$(probe focus)" = "$1" ]; }
click_in() {  # click_in TITLE BAR BUTTON
  wait_for 15 "'$1' ready for input" window_ready "$1"
  click_at "$(button "$1" "$2" "$3")"
}
counts_are() { [ "$(probe count "$1" 0) $(probe count "$1" 1)" = "$2" ]; }
expect "the lists after the save" "$(probe count "$editor" 0) $(probe count "$editor" 1)" "3 1"
cancel_entry() {  # cancel_entry TITLE TEXT: the entry dialog shows the entry; Abbruch closes it
  probe wait 15 "$1" || fail "no entry dialog '$1'"
  wait_for 10 "the entry in '$1'" edit_holds_in "$1" "$2"
  click_in "$1" 0 2  # ToolButton2: Abbruch
  probe gone 10 "$1" || fail "the entry dialog '$1' did not close"
}
edit_holds_in() { [ "$(probe texts "$1" Edit)" = "$2" ]; }
click_in "$editor" 1 5  # ToolButton5: change the selected speech text
cancel_entry "Ändern eines Sprachtextes" "Seid gegruesst, Reisende"
click_in "$editor" 2 8  # ToolButton8: change the selected emote
cancel_entry "Ändern eines Emotetextes" "winkt freundlich"
click_in "$editor" 2 7  # ToolButton7: a new emote
cancel_entry "Hinzufügen eines Emotetextes" ""
expect "the lists after three cancelled entries" "$(probe count "$editor" 0) $(probe count "$editor" 1)" "3 1"
answer() {  # answer BUTTON_INDEX: 0 Ja, 1 Nein, in the question box
  probe wait 15 Frage || fail "no question"
  wait_for 10 "the question in front" in_front Frage
  click_at "$(point child Frage Button "$1" | awk '{print $1 + $3 / 2, $2 + $4 / 2}')"
  probe gone 10 Frage || fail "the question did not close"
}
click_in "$editor" 1 6  # ToolButton6: delete the selected speech text
answer 0
wait_for 10 "a speech text deleted" counts_are "$editor" "2 1"
click_in "$editor" 2 9  # ToolButton9: delete the selected emote
answer 0
wait_for 10 "the emote deleted" counts_are "$editor" "2 0"
click_in "$editor" 0 10  # ToolButton10: a new list; the changes are not saved
answer 1
wait_for 10 "the lists emptied" counts_are "Bearbeitung der Macros" "0 0"
click_in "Bearbeitung der Macros" 0 1  # ToolButton1: load a macro file
focus_left_new_list() { [ "$(probe focus)" != "Bearbeitung der Macros" ]; }
wait_for 15 "the open dialog" focus_left_new_list
xdotool type --delay 20 "$(windows_path "$macros")"
xdotool key Return
probe wait 15 "$editor" || fail "the macro file was not loaded"
wait_for 10 "the loaded lists" counts_are "$editor" "3 1"
cmp -s "$macros" "$work/expected-macros" || fail "loading changed the macro file"
click_in "$editor" 0 3  # ToolButton3: Abbruch; nothing changed since the load
probe gone 10 "$editor" || fail "the editor did not close"
expect "the main window after the editor" "$(probe style "$main" | cut -d' ' -f6)" "enabled=yes"

# --- From here openbox manages the windows, so there is a list of them as a task bar shows it,
# and the user's switching goes through the window manager.
openbox --sm-disable >/dev/null 2>&1 &
wine_test_pids+=($!)
wm_running() { xprop -root _NET_SUPPORTING_WM_CHECK | grep -q 'window id'; }
wait_for 15 "the window manager" wm_running

# --- The foreground watch: with no window of the watch list in front the main window is parked
# off screen, and it comes back to its place when one is in front again.
wine "$standin" --record "$(windows_path "$work/other.txt")" --class Notizen --title Notizen </dev/null >/dev/null 2>&1 &
wine_test_pids+=($!)
probe wait 30 Notizen || fail "the other program did not start"
probe front Notizen
# Parked, it is out of sight and still listed (Wine would forget a window wholly off the
# screens, so there it is minimised as well).
out_of_sight() {
  local x y w h
  read -r x y w h <<<"$(probe frame "$main")"
  [ -n "$h" ] && ((x + w <= 0 || y + h <= 0))
}
parked() { out_of_sight && listed "$main"; }
wait_for 15 "the main window parked, out of sight and listed by the window manager" parked
probe front "Ultima Online"
on_screen
# Switched to by the user (task bar, Alt+Tab), the parked window comes back to its place.
probe front Notizen
wait_for 15 "the main window parked again" parked
xdotool windowactivate "$(xdotool search --name "^$main\$" | head -1)" 2>/dev/null || true
on_screen

# --- Closing while the options file cannot be written (a folder stands in its place): the
# general error box names the cause, and the main window stays open.
mv "$options" "$work/options-aside"
mkdir "$options"
click_main 10
error_box_shows() { probe texts "$main" Static | grep -q "Optionen.dat\" kann nicht erstellt werden"; }
wait_for 15 "the error box of the failed close" error_box_shows
# The box and the main window share their title: its button is found as the box's.
probe press "$main" || fail "no button in the error box"
error_box_gone() { ! probe texts "$main" Static | grep -q .; }
wait_for 10 "the error box to close" error_box_gone
probe wait 5 "$main" || fail "the main window closed although its settings were not written"
[ -d "$options" ] && [ -z "$(ls -A "$options")" ] || fail "the folder in the options file's place was changed"
rmdir "$options"
mv "$work/options-aside" "$options"

# --- Closing through ToolButton10 stores the frame as it stands and the macro file.
on_screen
read -r left top width height <<<"$(probe frame "$main")"
click_main 10
close_and_wait
stored_options "$left" "$top" "$width" "$height" >"$work/expected-options"
cmp -s "$options" "$work/expected-options" || fail "options file: $(od -c "$options" | head -6)"

# --- Help without the document next to the program: the bare name, as the current folder of
# the program resolves it.
mkdir "$work/bin"
cp "$kalvox" "$work/bin/kalvox.exe"
cp "$(dirname "$kalvox")/Hilfe.pdf" "$work/Hilfe.pdf"
kalvox="$work/bin/kalvox.exe"
start_kalvox 1
help_opens "$(windows_path "$work/Hilfe.pdf")"
probe close "$main"
close_and_wait

echo "win32 end to end: passed"
