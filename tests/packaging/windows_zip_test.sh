#!/usr/bin/env bash
# The portable .zip holds one folder Kalvox with exactly the two programs, the help document and
# a German read-me that Notepad shows right (Windows-1252, CR LF).
# Usage: windows_zip_test.sh Kalvox-VERSION-Windows.zip
set -euo pipefail
zip=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAILED: $*" >&2; exit 1; }

(cd "$work" && cmake -E tar xf "$zip")
listing=$(cd "$work" && find . -type f | sort | tr '\n' ' ')
[ "$listing" = "./Kalvox/Hilfe.pdf ./Kalvox/Liesmich.txt ./Kalvox/kalvox-send.exe ./Kalvox/kalvox.exe " ] ||
  fail "the zip holds: $listing"
for program in kalvox kalvox-send; do
  file "$work/Kalvox/$program.exe" | grep -q 'PE32+ executable (\(GUI\|console\)) x86-64' ||
    fail "$program.exe: $(file -b "$work/Kalvox/$program.exe")"
done
file "$work/Kalvox/kalvox.exe" | grep -q '(GUI)' || fail "kalvox.exe is not a windows program"
[ "$(head -c 5 "$work/Kalvox/Hilfe.pdf")" = "%PDF-" ] || fail "Hilfe.pdf is no PDF"
readme="$work/Kalvox/Liesmich.txt"
# Every line ends in CR LF, and the umlauts are single Windows-1252 bytes.
[ "$(grep -c $'\r$' "$readme")" = "$(wc -l <"$readme")" ] || fail "Liesmich.txt has lines without CR LF"
grep -q $'f\xfchrt' "$readme" || fail "Liesmich.txt is not Windows-1252 German"
iconv -f CP1252 -t UTF-8 "$readme" | grep -q 'Optionen.dat' || fail "Liesmich.txt does not say where the data is"
echo "Windows zip: passed"
