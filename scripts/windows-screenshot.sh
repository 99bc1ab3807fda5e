#!/usr/bin/env bash
# Takes docs/screenshots/windows.png: the real PelinorDesk.exe from build-win/dist/Pelinor
# under wine on a private Xvfb, inside the offline namespace (run build-windows.sh first).
#   scripts/windows-screenshot.sh [OUTPUT.png]
set -euo pipefail
cd "$(dirname "$0")/.."
if [ "${PELINOR_OFFLINE:-}" != 1 ]; then
  exec ../shared/offline-run bash "$0" "$@"
fi
if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1920x1080x24" bash "$0" "$@"
fi
out="$(realpath -m "${1:-docs/screenshots/windows.png}")"
dist="$PWD/build-win/dist/Pelinor"
export WINEPREFIX="$PWD/build-win/wineprefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree=d;mshtml=d"
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  wine wineboot -i >/dev/null 2>&1 || true
  wineserver -w
  cp /usr/share/wine/fonts/*.ttf "$WINEPREFIX/drive_c/windows/Fonts/"
fi
cd "$dist"
wine PelinorDesk.exe &
pid=$!
trap 'kill "$pid" 2>/dev/null || true; wineserver -k >/dev/null 2>&1 || true' EXIT
window=""
for _ in $(seq 1 100); do
  window="$(xwininfo -root -tree | awk '/"Pelinor": \("pelinordesk.exe"/ {print $1; exit}')"
  [ -n "$window" ] && break
  sleep 0.1
done
if [ -z "$window" ]; then
  echo "error: no window titled Pelinor appeared" >&2
  exit 1
fi
sleep 3 # the monitoring-free dashboard settles (fonts, first layout)
mkdir -p "$(dirname "$out")"
import -window "$window" "$out"
echo "wrote $out"
