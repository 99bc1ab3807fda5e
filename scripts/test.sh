#!/usr/bin/env bash
# Installs what testing needs, builds the test tree (Debug, warnings as errors) into
# build-tests/ and runs every test in a private network namespace where only loopback
# exists. Tests that need root skip themselves when not run as root; the run ends by
# saying what was skipped.
#
#   bash scripts/test.sh [--windows] [ctest arguments]
#
# --windows (or PELINOR_WINDOWS=1) also installs the cross compiler and wine and runs the
# tests labelled win32; without it they are left out.
set -euo pipefail
cd "$(dirname "$0")/.."
windows="${PELINOR_WINDOWS:-0}"
if [ "${1:-}" = --windows ]; then
  windows=1
  shift
fi

kinds=(test)
[ "$windows" = 1 ] && kinds+=(windows)
bash scripts/setup.sh "${kinds[@]}"

# Said before minutes of building: the tests cannot run without their namespace.
OFFLINE=(bash scripts/offline.sh)
if [ -x ../shared/offline-run ]; then
  OFFLINE=(../shared/offline-run)
else
  bash scripts/offline.sh --check
fi

export PELINOR_BUILD_DIR="${PELINOR_BUILD_DIR:-build-tests}"
# Debug compiles fastest and keeps assertions on; the benchmarks are left out
# (bench/run-all builds them in Release).
PELINOR_BUILD_TYPE="${PELINOR_BUILD_TYPE:-Debug}" bash scripts/build.sh \
  -DPELINOR_WERROR=ON -DPELINOR_BUILD_BENCH=OFF -DPELINOR_BUILD_TESTS=ON

labels=()
[ "$windows" = 1 ] || labels=(-LE win32)
status=0
"${OFFLINE[@]}" ctest --test-dir "$PELINOR_BUILD_DIR" --output-on-failure --timeout 300 \
  "${labels[@]}" "$@" || status=$?

log="$PELINOR_BUILD_DIR/Testing/Temporary/LastTest.log"
if [ -f "$log" ]; then
  skips="$(grep -E '^SKIP   : ' "$log" | sort -u || true)"
  echo "Skipped test functions: $(printf '%s' "$skips" | grep -c . || true)"
  [ -n "$skips" ] && printf '%s\n' "$skips" | sed 's/^SKIP   : /  /'
fi
[ "$windows" = 1 ] || echo "Windows tests (label win32) left out: run with --windows to include them."
exit "$status"
