# shellcheck shell=bash
# Shared by the installation checks: failing with a reason, and starting an installed
# program to see it come up. Every process started here is stopped by its PID.

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# The program answers --version and --help without a display.
check_answers() {
  local program=$1 out
  out=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$program" --version) || fail "$program --version failed"
  [ "$out" = "Pelinor 1.0.0" ] || fail "--version printed '$out'"
  out=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$program" --help) || fail "$program --help failed"
  case "$out" in "Usage: pelinor "*) ;; *) fail "--help printed '$out'" ;; esac
}

# Starts the program on the offscreen platform with its own settings and runtime folders
# under $2, waits (at most 30 s) for the log's Ready line, then stops it. With $3, the
# history writer the program must have started (and that must end with it): a history
# exists for it (an empty file, which it makes its own), since a program that has
# recorded nothing yet makes none.
check_starts() {
  local program=$1 scratch=$2 writer=${3:-} pid i child
  local ready="[info] Ready. Press START BOOST to begin monitoring."
  mkdir -p "$scratch/home" "$scratch/run"
  chmod 700 "$scratch/run"
  if [ -n "$writer" ]; then
    mkdir -p "$scratch/home/.config/Quillmark"
    : >"$scratch/home/.config/Quillmark/history.db"
  fi
  : >"$scratch/out.txt"
  env HOME="$scratch/home" XDG_CONFIG_HOME="$scratch/home/.config" XDG_RUNTIME_DIR="$scratch/run" \
    QT_QPA_PLATFORM=offscreen "$program" >"$scratch/out.txt" 2>"$scratch/err.txt" &
  pid=$!
  for ((i = 0; i < 300; i++)); do
    grep -qxF "$ready" "$scratch/out.txt" && break
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  if ! grep -qxF "$ready" "$scratch/out.txt"; then
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    cat "$scratch/out.txt" "$scratch/err.txt" >&2
    fail "$program did not print the Ready line"
  fi
  if [ -n "$writer" ]; then
    for ((i = 0; i < 100; i++)); do
      child=$(pgrep -P "$pid" | head -n1) || true
      [ -n "$child" ] && [ "$(readlink "/proc/$child/exe")" = "$(readlink -f "$writer")" ] && break
      child=
      sleep 0.1
    done
    [ -n "$child" ] || { kill "$pid"; fail "$program did not start $writer"; }
  fi
  kill -TERM "$pid"
  wait "$pid" 2>/dev/null || true
  if [ -n "$writer" ]; then
    # Its input ends with the program, however the program ends.
    for ((i = 0; i < 100; i++)); do
      [ -e "/proc/$child" ] && [ "$(awk '{ print $3 }' "/proc/$child/stat" 2>/dev/null)" != Z ] || break
      sleep 0.1
    done
    [ "$i" -lt 100 ] || fail "the history writer outlived the program"
    [ -s "$scratch/home/.config/Quillmark/history.db" ] || fail "no history.db was made"
  fi
  if grep -q "Failed" "$scratch/err.txt"; then
    cat "$scratch/err.txt" >&2
    fail "$program reported a failure"
  fi
}

# The files a desktop reads from an installed tree (prefix, data folder below it).
check_desktop_files() {
  local data=$1 app_id=$2 size got
  [ -f "$data/applications/$app_id.desktop" ] || fail "no desktop entry"
  [ -f "$data/metainfo/$app_id.metainfo.xml" ] || fail "no metainfo"
  [ -f "$data/icons/hicolor/scalable/apps/$app_id.svg" ] || fail "no scalable icon"
  for size in 16 24 32 48 64 128 256; do
    local png="$data/icons/hicolor/${size}x${size}/apps/$app_id.png"
    [ -f "$png" ] || fail "no ${size}px icon"
    # Width and height from the PNG header (bytes 16 to 23, big-endian).
    got=$(od -An -tu1 -j16 -N8 "$png" | awk '{ printf "%d %d", $3 * 256 + $4, $7 * 256 + $8 }')
    [ "$got" = "$size $size" ] || fail "the ${size}px icon is $got"
  done
  [ -f "$data/man/man1/pelinor.1.gz" ] || fail "no manual page"
  gzip -t "$data/man/man1/pelinor.1.gz" || fail "the manual page is not valid gzip"
  if command -v desktop-file-validate >/dev/null; then
    desktop-file-validate "$data/applications/$app_id.desktop" || fail "desktop-file-validate"
  else
    echo "SKIP: desktop-file-validate missing (desktop-file-utils); the desktop entry was not validated"
  fi
  if command -v appstreamcli >/dev/null; then
    appstreamcli validate --no-net "$data/metainfo/$app_id.metainfo.xml" || fail "appstreamcli validate"
  else
    echo "SKIP: appstreamcli missing (appstream); the metainfo was not validated"
  fi
}
