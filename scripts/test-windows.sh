#!/usr/bin/env bash
# Builds Pelinor and its portable tests for Windows (scripts/build-windows.sh) and runs the
# tests labelled win32 under wine, on a private X display, inside the offline namespace.
#   scripts/test-windows.sh [CTEST_ARG...]
# Needs, besides what build-windows.sh needs: wine fonts-wine xvfb.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ "${PELINOR_OFFLINE:-}" != 1 ]; then
  # wine only runs inside a private network namespace.
  if [ -x ../shared/offline-run ]; then
    exec ../shared/offline-run bash "$0" "$@"
  fi
  exec bash scripts/offline.sh bash "$0" "$@"
fi
for tool in wine wineserver xvfb-run; do
  if ! command -v "$tool" >/dev/null; then
    echo "error: $tool is missing; install wine fonts-wine xvfb" >&2
    exit 2
  fi
done
if [ ! -d /usr/share/wine/fonts ]; then
  echo "error: /usr/share/wine/fonts is missing; install fonts-wine" >&2
  exit 2
fi

bash scripts/build-windows.sh -DPELINOR_BUILD_TESTS=ON
BUILD_DIR="$(cd "${PELINOR_WINDOWS_BUILD_DIR:-build-win}" && pwd)"

# One wine prefix for the run, made once: without the fonts in it Qt's windows draw no text.
export WINEPREFIX="$BUILD_DIR/wineprefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree=d;mshtml=d"
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  wine wineboot -i >/dev/null 2>&1 || true
  wineserver -w
  cp /usr/share/wine/fonts/*.ttf "$WINEPREFIX/drive_c/windows/Fonts/"
fi
# One X server for every test; wineserver ends before it does.
xvfb-run -a -s "-screen 0 1280x800x24" bash -c '
  rc=0
  ctest --test-dir "$1" -L win32 --output-on-failure "${@:2}" || rc=$?
  wineserver -k >/dev/null 2>&1 || true
  exit $rc' run "$BUILD_DIR" "$@"
