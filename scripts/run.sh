#!/usr/bin/env bash
# Installs what building and running need, builds the program alone into build/
# (RelWithDebInfo) and starts it. Arguments are passed on to the program.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh run
# The icons and the manual page too, so that `cmake --install build` has all it installs.
PELINOR_TARGETS="PelinorDesk app pelinor_icons pelinor_docs" bash scripts/build.sh \
  -DPELINOR_BUILD_TESTS=OFF -DPELINOR_BUILD_BENCH=OFF
BUILD_DIR="${PELINOR_BUILD_DIR:-build}"
# On our development machines the program runs inside ../shared/offline-run, a private
# network namespace, so that nothing it sends can leave the machine.
if [ -x ../shared/offline-run ]; then
  exec ../shared/offline-run "$BUILD_DIR/PelinorDesk" "$@"
fi
exec "$BUILD_DIR/PelinorDesk" "$@"
