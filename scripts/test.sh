#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test inside ../shared/offline-run,
# where only loopback exists.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/build.sh
BUILD_DIR="${PELINOR_BUILD_DIR:-build}"
OFFLINE=../shared/offline-run
if [ ! -x "$OFFLINE" ]; then
  echo "error: $OFFLINE is missing; tests only run inside the offline namespace" >&2
  exit 2
fi
"$OFFLINE" ctest --test-dir "$BUILD_DIR" --output-on-failure --timeout 300 "$@"
