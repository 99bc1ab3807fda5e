#!/usr/bin/env bash
# Configures and builds Pelinor into build/ (warnings are errors, as in CI).
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR="${PELINOR_BUILD_DIR:-build}"
cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE="${PELINOR_BUILD_TYPE:-RelWithDebInfo}" \
  -DPELINOR_WERROR=ON "$@"
cmake --build "$BUILD_DIR" --parallel "$(nproc)"
