#!/usr/bin/env bash
# Draws assets/logo.png: a rounded cyan-to-violet tile with a white pulse line.
# assets/logo.svg draws the same tile for the installed icons; change both together.
# Rendered at 256 px so the 40 px header mark stays sharp on high-density screens.
set -euo pipefail
cd "$(dirname "$0")"
size=256
convert -size ${size}x${size} -define gradient:angle=135 gradient:'#22D3EE-#A78BFA' \
  \( -size ${size}x${size} xc:black -fill white -draw "roundrectangle 0,0 $((size-1)),$((size-1)) 64,64" \) \
  -alpha off -compose CopyOpacity -composite \
  -fill none -stroke white -strokewidth 18 \
  -draw "stroke-linecap round stroke-linejoin round polyline 40,140 88,140 112,84 148,184 172,116 216,116" \
  -depth 8 -strip logo.png
