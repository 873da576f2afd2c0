#!/usr/bin/env bash
# `cmake --install` into a scratch prefix lays out a desktop program: both programs in bin/, the
# help document where the program looks for it (../share/kalvox from bin/), the icon in every
# hicolor size as a PNG of that size and as SVG, a valid desktop entry naming that icon and the
# program, and valid AppStream metainfo that launches that desktop entry.
# Usage: install_tree_test.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
build=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAILED: $*" >&2; exit 1; }

prefix="$work/prefix"
cmake --install "$build" --prefix "$prefix" >"$work/install.log" || { cat "$work/install.log" >&2; fail "cmake --install"; }

for program in kalvox kalvox-send; do
  [ -x "$prefix/bin/$program" ] || fail "bin/$program is not installed"
done
[ "$(head -c 5 "$prefix/share/kalvox/Hilfe.pdf")" = "%PDF-" ] || fail "share/kalvox/Hilfe.pdf is no PDF"
[ -f "$prefix/bin/../share/kalvox/Hilfe.pdf" ] || fail "the help document is not where the program looks"

icons="$prefix/share/icons/hicolor"
for size in 16 22 24 32 48 64 128 256; do
  png="$icons/${size}x${size}/apps/kalvox.png"
  [ -f "$png" ] || fail "no ${size}x${size} icon"
  [ "$(identify -format '%w %h %[channels]' "$png")" = "$size $size srgba" ] ||
    fail "${size}x${size} icon is $(identify -format '%w x %h %[channels]' "$png")"
  # Drawn, not blank: a transparent corner and an opaque middle.
  [ "$(convert "$png" -format '%[fx:p{0,0}.a] %[fx:p{w/2,h/2}.a>0.9]' info:)" = "0 1" ] ||
    fail "${size}x${size} icon is not the drawn picture"
done
svg="$icons/scalable/apps/kalvox.svg"
grep -q '<svg' "$svg" || fail "no scalable icon"
grep -q '<path' "$svg" || fail "the scalable icon holds no vector shapes"
# The SVG renders, with the library desktops use for it, to the same picture as the PNG.
rsvg="$work/from-svg.png"
rsvg-convert --width 256 --height 256 "$svg" -o "$rsvg"
# compare exits 1 when the images differ at all; the measure is what counts.
difference=$( (compare -metric RMSE "$rsvg" "$icons/256x256/apps/kalvox.png" null: 2>&1 || true) | sed 's/.*(\(.*\))/\1/')
awk -v d="$difference" 'BEGIN { exit !(d < 0.08) }' || fail "the SVG differs from the PNG icon (RMSE $difference)"

desktop="$prefix/share/applications/de.kalvox.Kalvox.desktop"
metainfo="$prefix/share/metainfo/de.kalvox.Kalvox.metainfo.xml"
desktop-file-validate "$desktop" || fail "desktop entry does not validate"
appstreamcli validate --no-net "$metainfo" || fail "metainfo does not validate"
key() { sed -n "s/^$1=//p" "$desktop"; }
[ "$(key Exec)" = kalvox ] || fail "desktop entry starts '$(key Exec)'"
[ "$(key Icon)" = kalvox ] || fail "desktop entry shows icon '$(key Icon)'"
[ "$(key Name)" = Kalvox ] || fail "desktop entry is named '$(key Name)'"
[[ "$(key Comment)" == *Zeilen* ]] || fail "desktop entry comment is not German: '$(key Comment)'"
[[ "$(key Categories)" == *Game* ]] || fail "desktop entry is in '$(key Categories)'"
grep -q '<launchable type="desktop-id">de.kalvox.Kalvox.desktop</launchable>' "$metainfo" ||
  fail "metainfo launches another desktop entry"
echo "install tree: passed"
