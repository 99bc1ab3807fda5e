#!/usr/bin/env bash
# Cross-compiles the Win32 host (PelinorDesk.exe with its resources) and the Win32 test
# program with mingw-w64, then runs the tests under wine in a throw-away prefix.
#   run_win32_tests.sh SOURCE_DIR OUTPUT_DIR
set -euo pipefail
src="$(cd "$1" && pwd)"
out="$2"
mkdir -p "$out"
out="$(cd "$out" && pwd)"

CXX=x86_64-w64-mingw32-g++
RC=x86_64-w64-mingw32-windres
flags=(-std=c++20 -O2 -static -municode -Wall -Wextra -Wpedantic -Werror -I"$src/host" -I"$src/host/win32")
libs=(-ladvapi32 -ldwmapi -luser32 -lshell32 -lole32 -lgdi32 -lversion)
win32="$src/host/win32"
host_sources=("$win32/win32_window.cpp" "$win32/runtime_window.cpp" "$win32/stand_in_runtime.cpp"
              "$win32/system_theme.cpp" "$win32/utf8.cpp" "$src/host/window_rect.cpp")

(cd "$win32" && "$RC" -O coff PelinorDesk.rc "$out/PelinorDesk.res.o")
"$CXX" "${flags[@]}" -mwindows "$win32/main_win32.cpp" "$win32/console.cpp" "${host_sources[@]}" \
  "$out/PelinorDesk.res.o" -o "$out/PelinorDesk.exe" "${libs[@]}"
"$CXX" "${flags[@]}" "$src/tests/host/win32/win32_host_test.cpp" "${host_sources[@]}" \
  "$out/PelinorDesk.res.o" -o "$out/win32_host_test.exe" "${libs[@]}"
echo "built $out/PelinorDesk.exe and $out/win32_host_test.exe"

WINEPREFIX="$(mktemp -d /tmp/pelinor-wine.XXXXXX)"
export WINEPREFIX WINEDEBUG=-all
cleanup() {
  wineserver -k >/dev/null 2>&1 || true
  rm -rf "$WINEPREFIX"
}
trap cleanup EXIT
# Windows need a display: a private X server sized so the 1280 x 720 window fits whole.
# wineserver is stopped before the X server goes away.
xvfb-run -a -s "-screen 0 1920x1080x24" bash -c \
  'timeout 240 wine "$1"; rc=$?; wineserver -k >/dev/null 2>&1; exit $rc' run "$out/win32_host_test.exe"
