#!/usr/bin/env bash
# Runs one test program of the Windows build under wine (inside the offline namespace, as
# every test run is). The Qt and QCoro DLLs and plugins come from the SDK prefix; QT_*
# variables reach the program as WINEQT_* (wine passes no QT_ variable on); a Qt Test
# writes its result to a file, printed here, as wine sends its own output to the debugger.
#   wine-test.sh [--plain] QT_PREFIX EXE [ARG...]
# --plain: EXE is not a Qt Test (it prints its own result).
# Uses WINEPREFIX and DISPLAY when set (scripts/test-windows.sh sets both for a whole run);
# otherwise a prefix beside the executable's build tree and a private Xvfb.
set -euo pipefail
plain=0
if [ "${1:-}" = --plain ]; then plain=1; shift; fi
qt_prefix=$1
exe=$2
shift 2

export WINEDEBUG=-all
export WINEPREFIX="${WINEPREFIX:-$(dirname "$exe")/wineprefix}"
export WINEDLLOVERRIDES="mscoree=d;mshtml=d"
# Qt, the mingw-w64 runtime (posix threads) and the build tree's own DLLs.
path=""
for dir in "$qt_prefix/bin" /usr/lib/gcc/x86_64-w64-mingw32/12-posix /usr/x86_64-w64-mingw32/lib "$(dirname "$exe")"; do
  path="$path;$(winepath -w "$dir" 2>/dev/null)"
done
export WINEPATH="${path#;}"
export WINEQT_PLUGIN_PATH="$(winepath -w "$qt_prefix/plugins" 2>/dev/null)"
export WINEQT_FORCE_STDERR_LOGGING=1
while IFS='=' read -r name value; do
  case "$name" in QT_*) export "WINE$name=$value" ;; esac
done < <(env)
# The offscreen platform finds no fonts by itself on Windows.
export WINEQT_QPA_FONTDIR="$(winepath -w /usr/share/wine/fonts 2>/dev/null)"

run() {
  if [ -n "${DISPLAY:-}" ]; then "$@"; else xvfb-run -a -s "-screen 0 1280x800x24" "$@"; fi
}

if [ "$plain" = 1 ]; then
  run wine "$exe" "$@"
  exit
fi
result="$(mktemp /tmp/pelinor-wine-result.XXXXXX)"
trap 'rm -f "$result"' EXIT
rc=0
run wine "$exe" -o "$(winepath -w "$result")",txt "$@" || rc=$?
cat "$result"
exit "$rc"
