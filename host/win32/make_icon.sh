#!/usr/bin/env bash
# Draws the window icon (a cyan pulse line in a ring on the app's dark background) and
# writes app_icon.ico with 32-bit images of 16 to 256 pixels. Run again after changing
# the drawing; the .ico is kept in the tree so builds do not need imagemagick.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
convert -size 256x256 xc:none \
  -fill '#080B12' -draw 'roundrectangle 8,8 247,247 48,48' \
  -fill none -stroke '#1E2738' -strokewidth 14 -draw 'circle 128,128 128,40' \
  -stroke '#22D3EE' -strokewidth 14 -draw "fill none stroke-linecap round stroke-linejoin round path 'M 52,172 A 88,88 0 1 1 204,172'" \
  -stroke '#A78BFA' -strokewidth 12 -fill none \
  -draw "fill none stroke-linecap round stroke-linejoin round path 'M 62,140 L 98,140 L 116,100 L 140,176 L 160,124 L 194,124'" \
  "PNG32:$work/logo.png"
sizes=()
for s in 16 24 32 48 64 128 256; do
  convert "$work/logo.png" -resize "${s}x${s}" "PNG32:$work/$s.png"
  sizes+=("$work/$s.png")
done
convert "${sizes[@]}" "$here/app_icon.ico"
