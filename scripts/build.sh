#!/usr/bin/env bash
# Configures and builds a tree:
#   PELINOR_BUILD_DIR (build), PELINOR_BUILD_TYPE (RelWithDebInfo); further arguments go
#   to cmake's configure step. PELINOR_TARGETS limits the build to those targets.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR="${PELINOR_BUILD_DIR:-build}"
launcher=()
command -v ccache >/dev/null 2>&1 && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE="${PELINOR_BUILD_TYPE:-RelWithDebInfo}" \
  "${launcher[@]}" "$@"
targets=()
for t in ${PELINOR_TARGETS:-}; do targets+=(--target "$t"); done
cmake --build "$BUILD_DIR" --parallel "$(nproc)" "${targets[@]}"
