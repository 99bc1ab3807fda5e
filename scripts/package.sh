#!/usr/bin/env bash
# Builds the Debian package: an optimised build into build-package/ (installed under /usr,
# with Debian's compiler and hardening flags, using the system's Roboto and Material
# Icons), `cpack -G DEB`, then checks the package: control data, contents, the program
# run from the unpacked files, lintian.
#   bash scripts/package.sh     ->  build-package/pelinor_VERSION_ARCH.deb
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh run package

export PELINOR_BUILD_DIR="${PELINOR_PACKAGE_BUILD_DIR:-build-package}"
# dpkg-buildflags: the flags Debian builds its own packages with (-O2, fortify, stack
# protector, relro and now).
export DEB_BUILD_MAINT_OPTIONS="hardening=+all"
CXXFLAGS="$(dpkg-buildflags --get CXXFLAGS) $(dpkg-buildflags --get CPPFLAGS)"
LDFLAGS="$(dpkg-buildflags --get LDFLAGS)"
export CXXFLAGS LDFLAGS
PELINOR_BUILD_TYPE=Release bash scripts/build.sh -DCMAKE_INSTALL_PREFIX=/usr \
  -DPELINOR_SYSTEM_FONTS=ON -DPELINOR_BUILD_TESTS=OFF -DPELINOR_BUILD_BENCH=OFF

rm -f "$PELINOR_BUILD_DIR"/pelinor_*.deb
(cd "$PELINOR_BUILD_DIR" && cpack -G DEB)
deb="$(ls "$PELINOR_BUILD_DIR"/pelinor_*.deb)"
libdir="$(sed -n 's/^CMAKE_INSTALL_LIBDIR:PATH=//p' "$PELINOR_BUILD_DIR/CMakeCache.txt")"

# The check starts the program: inside the private network namespace where there is one.
OFFLINE=(bash scripts/offline.sh)
[ -x ../shared/offline-run ] && OFFLINE=(../shared/offline-run)
"${OFFLINE[@]}" bash tests/install/package_check.sh "$deb" org.pelinor.Pelinor "$libdir/pelinor"
echo "Built $deb"
