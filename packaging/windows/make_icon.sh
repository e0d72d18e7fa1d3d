#!/usr/bin/env bash
# Makes the executable's icon, trebulon.ico, from the wheel the native build draws at the
# theme's sizes: those sizes as they are, and the small ones Explorer and the title bar
# ask for scaled down from 64 pixels. Usage: make_icon.sh HICOLOR_DIR OUTPUT.ico
# The same pictures give the same bytes: no dates or other text in the file.
set -euo pipefail
hicolor=$1 output=$2
icon() { echo "$hicolor/$1x$1/apps/trebulon.png"; }
for size in 48 64 128 256; do
  [ -f "$(icon $size)" ] || { echo "make_icon.sh: $(icon $size) is missing (build the native game first)" >&2; exit 1; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for size in 16 24 32; do
  convert "$(icon 64)" -filter Lanczos -resize "${size}x$size" -strip "PNG32:$work/$size.png"
done
# The ICO writer keeps 256 pixels as PNG inside and the rest as bitmaps.
convert "$work/16.png" "$work/24.png" "$work/32.png" "$(icon 48)" "$(icon 64)" "$(icon 128)" "$(icon 256)" \
  -strip -depth 8 -define png:exclude-chunks=date,time "$work/trebulon.ico"
mv "$work/trebulon.ico" "$output"
