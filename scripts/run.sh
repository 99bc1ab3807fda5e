#!/usr/bin/env bash
# Installs what is missing, builds and starts PelinorDesk.
# On our development machines the program runs inside ../shared/offline-run, a private
# network namespace, so that nothing it sends can leave the machine.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/build.sh
BUILD_DIR="${PELINOR_BUILD_DIR:-build}"
if [ -x ../shared/offline-run ]; then
  exec ../shared/offline-run "$BUILD_DIR/PelinorDesk" "$@"
fi
exec "$BUILD_DIR/PelinorDesk" "$@"
