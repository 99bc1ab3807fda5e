#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test inside ../shared/offline-run,
# where only loopback exists.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
# Tests build in their own tree: Debug compiles fastest and keeps assertions on; the
# benchmarks are left out (bench/run-all builds them in Release).
export PELINOR_BUILD_DIR="${PELINOR_BUILD_DIR:-build-tests}"
export PELINOR_BUILD_TYPE="${PELINOR_BUILD_TYPE:-Debug}"
bash scripts/build.sh -DPELINOR_BUILD_BENCH=OFF
BUILD_DIR="$PELINOR_BUILD_DIR"
OFFLINE=../shared/offline-run
if [ ! -x "$OFFLINE" ]; then
  echo "error: $OFFLINE is missing; tests only run inside the offline namespace" >&2
  exit 2
fi
"$OFFLINE" ctest --test-dir "$BUILD_DIR" --output-on-failure --timeout 300 "$@"
