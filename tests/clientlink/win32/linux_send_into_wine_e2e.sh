#!/usr/bin/env bash
# End to end: the Linux kalvox-send finds a Windows client running under Wine by its WM_CLASS
# and title (the classic client.exe) or WM_CLASS and program (ClassicUO.exe), never a look-alike
# browser window, and types into it through XTest, as a player on Linux does who runs the client
# under Wine and Kalvox natively.
#
# Wine turns a key into a character only when the program translates the key message
# (TranslateMessage), with the keyboard map of that moment, and gives keycodes it did not know
# at its start virtual keys of their own only from a short list of free codes. So the typist
# binds characters missing from the layout to at most six spare keycodes for a Wine program,
# rebinds none within a line, and refuses a line that needs more. Every printable
# Windows-1252 character arrives, in lines of at most six such characters.
#
# Runs inside cmake/run-under-wine, which provides the X server and the Wine prefix.
# Usage: linux_send_into_wine_e2e.sh LINUX-KALVOX-SEND standin-win32.exe
set -euo pipefail
send=$1 standin=$2

# Wine takes command lines as UTF-8 and runs with the ANSI code page 1252 in this locale.
export LC_ALL=C.UTF-8
source "$(dirname "$0")/../../support/wine-test-lib.sh"

# A desktop's window manager: kalvox-send finds the windows through its lists.
openbox --sm-disable >/dev/null 2>&1 &
wine_test_pids+=($!)
wait_for 30 "openbox" sh -c 'xprop -root _NET_SUPPORTING_WM_CHECK | grep -q "window id"'

# Whether the window manager manages a window of that Wine class (the program's name in small
# letters), that is, shows it.
managed() {
  local window
  for window in $(xprop -root _NET_CLIENT_LIST | grep -o '0x[0-9a-f]*'); do
    xprop -id "$window" WM_CLASS | grep -qF "\"$1\"" && return 0
  done
  return 1
}

# start PROGRAM-NAME RECORD CLASS TITLE: the stand-in copied under that name, started under Wine.
# The stand-in's window exists before Wine shows it: until the window manager has taken it on, it
# cannot be brought to the front, so a line would rightly be dropped.
start() {
  cp "$standin" "$work/$1"
  wine "$work/$1" --record "$work/$2" --class "$3" --title "$4" --translate >/dev/null 2>&1 &
  wine_test_pids+=($!)
  wait_for 60 "$1's window" grep -q '^ready' "$work/$2"
  wait_for 60 "$1's window on screen" managed "${1,,}"
}

# Waits until the record has not grown for a second (at most 20 s).
sleep_until_quiet() {
  local size=-1 now deadline=$((SECONDS + 20))
  while ((SECONDS < deadline)); do
    now=$(wc -c <"$work/$1")
    [ "$now" = "$size" ] && return
    size=$now
    sleep 1
  done
}

# The characters the stand-in recorded, as bytes in hexadecimal, one a line; the Escape and
# Return keys leave their characters 27 and 13 there too.
characters() { tr -d '\r' <"$work/$1" | sed -n 's/^char \([0-9]*\)$/\1/p' | xargs -r printf '%02X\n'; }
# The text's Windows-1252 bytes the same way.
hex_bytes() { printf '%s' "$1" | iconv -f UTF-8 -t WINDOWS-1252 | od -An -v -tx1 | tr -s ' ' '\n' | sed '/^$/d' | tr a-f A-F; }
# What arrives for one line: Escape (the key, then, for the classic client, the Escape character
# typed as that key), the text and Return, each key with its character.
expected_line() {  # expected_line TEXT ESCAPES
  { printf '1B\n%.0s' $(seq "$2"); hex_bytes "$1"; printf '0D\n'; }
}

# Sends a line and waits until its Return has arrived; prints what arrived for it.
send_line() {  # send_line RECORD TEXT
  local record=$1 before returns
  before=$(characters "$record" | wc -l)
  returns=$(tr -d '\r' <"$work/$record" | grep -c '^char 13$' || true)
  "$send" "$2" || fail "kalvox-send ended with $? for: $2"
  wait_for 60 "the line's Return" sh -c "[ \$(tr -d '\r' <'$work/$record' | grep -c '^char 13\$') -gt $returns ]"
  characters "$record" | tail -n +$((before + 1))
}

# The printable characters of Windows-1252 above ASCII (0x80–0x9F where the code page has one),
# missing from this X server's US map but for a few, as UTF-8 lines of six: the most a line may
# need of spare keycodes for Wine.
upper_lines=$(for byte in $(seq 128 255); do
  case $byte in 129 | 141 | 143 | 144 | 157) continue ;; esac
  printf "\\x$(printf %02x "$byte")"
done | iconv -f WINDOWS-1252 -t UTF-8 | sed 's/....../&\n/g')

# --- A look-alike alone: a browser tab about ClassicUO is no client. ---
start firefox.exe firefox.txt MozillaWindowClass "ClassicUO - Download"
status=0
"$send" --which >"$work/which.txt" 2>&1 || status=$?
[ "$status" = 1 ] || fail "--which with only a look-alike: status $status, said: $(cat "$work/which.txt")"

# --- Each client: found by the rule of its kind, then a line of the layout's characters exact,
# and the whole set with only the layout's characters arriving. ---
check_client() {  # check_client PROGRAM CLASS TITLE RULE ESCAPES
  local program=$1 record=${1%.exe}.txt
  start "$program" "$record" "$2" "$3"
  "$send" --which >"$work/which.txt" 2>&1 || fail "--which found no $program: $(cat "$work/which.txt")"
  grep -qF "$4" "$work/which.txt" || fail "--which named another rule for $program: $(cat "$work/which.txt")"

  local ascii got line
  ascii=$(for byte in $(seq 32 126); do printf "\\x$(printf %02x "$byte")"; done)
  got=$(send_line "$record" "$ascii")
  [ "$got" = "$(expected_line "$ascii" "$5")" ] ||
    fail "$program: the printable ASCII line arrived as $(tr '\n' ' ' <<<"$got")"
  while IFS= read -r line; do
    [ -n "$line" ] || continue
    got=$(send_line "$record" "$line")
    [ "$got" = "$(expected_line "$line" "$5")" ] || fail "$program: \"$line\" arrived as $(tr '\n' ' ' <<<"$got")"
  done <<<"$upper_lines"

  # Seven characters missing from the map: more than Wine knows spare keys for. The line is
  # refused whole, and the client's chat line cleared.
  local status=0 before
  before=$(characters "$record" | wc -l)
  "$send" "äöüß€«»" 2>"$work/refused.txt" || status=$?
  [ "$status" = 3 ] || fail "$program: a line of seven spare characters ended with $status: $(cat "$work/refused.txt")"
  sleep_until_quiet "$record"
  got=$(characters "$record" | tail -n +$((before + 1)) | sort -u)
  [ -z "$got" ] || [ "$got" = 1B ] || fail "$program: the refused line typed $(tr '\n' ' ' <<<"$got")"
  echo "$program: every printable Windows-1252 character arrived"
}
check_client client.exe "Ultima Online" "Ultima Online - Held (Shard)" \
  "Fensterklasse „client.exe“ und Titel mit „Ultima Online“" 2
# --- The hotkey's Ctrl still held down: the line is refused with nothing typed, not typed as
# shortcuts into the client. ---
record=client.txt
before=$(characters "$record" | wc -l)
status=0
xdotool keydown ctrl
"$send" "abc" 2>"$work/held.txt" || status=$?
xdotool keyup ctrl
[ "$status" = 3 ] || fail "with Ctrl held: status $status: $(cat "$work/held.txt")"
grep -q "blieb gedr" "$work/held.txt" || fail "with Ctrl held it said: $(cat "$work/held.txt")"
sleep_until_quiet "$record"
got=$(characters "$record" | tail -n +$((before + 1)))
[ -z "$got" ] || fail "with Ctrl held the client got $(tr '\n' ' ' <<<"$got")"
echo "with Ctrl held nothing was typed"

check_client ClassicUO.exe SDL_app "Held - ClassicUO - 1.1.0.2" \
  "Fensterklasse „ClassicUO.exe“ und Titel mit „ClassicUO“" 1

# The look-alike got nothing all along.
[ "$(tr -d '\r' <"$work/firefox.txt")" = ready ] || fail "the look-alike got keys: $(tr -d '\r' <"$work/firefox.txt" | tr '\n' ' ')"
echo "PASSED"
