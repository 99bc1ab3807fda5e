#!/usr/bin/env bash
# The Debian package: its control data, its contents, the program run from the unpacked
# files, and lintian.
#   package_check.sh DEB APP_ID MODULE_DIR [HISTORY]               check a package that exists
#   package_check.sh --build BUILD_DIR APP_ID MODULE_DIR [HISTORY] make it with CPack first
# MODULE_DIR is the module's folder below /usr; HISTORY 1 (the default) where the program
# keeps the history, with its writer beside the module. Exit 77 (skipped) where the Debian
# tools are missing.
set -euo pipefail
source "$(dirname "$0")/common.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

for tool in dpkg-deb dpkg-shlibdeps; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool missing (dpkg-dev); no package checked"; exit 77; }
done
if [ "$1" = --build ]; then
  build=$2
  shift 2
  (cd "$work" && cpack -G DEB -B "$work/out" --config "$build/CPackConfig.cmake") >"$work/cpack.log" 2>&1 ||
    { cat "$work/cpack.log"; fail "cpack"; }
  deb=$(ls "$work"/out/pelinor_*.deb)
else
  deb=$1
  shift
fi
app_id=$1 module_dir=$2 history=${3:-1}
writer=
[ "$history" = 1 ] && writer="/usr/$module_dir/pelinor-history-writer"

field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = pelinor ] || fail "package name $(field Package)"
[ "$(field Version)" = 1.0.0 ] || fail "version $(field Version)"
depends=$(field Depends)
echo "Depends: $depends"
# Read from what the binaries link: the toolkit's libraries and the C library at least.
for lib in libc6 libqt6core6 libqt6gui6 libqt6widgets6 libqt6network6 libqt6dbus6; do
  [[ ", $depends," == *", $lib "* || ", $depends," == *", $lib,"* ]] || fail "Depends lacks $lib"
done

dpkg-deb -c "$deb" | awk '{ print $6 }' | sed 's|^\./|/|' >"$work/contents.txt"
for path in /usr/bin/pelinor "/usr/$module_dir/app.so" $writer "/usr/share/applications/$app_id.desktop" \
  "/usr/share/metainfo/$app_id.metainfo.xml" "/usr/share/icons/hicolor/scalable/apps/$app_id.svg" \
  "/usr/share/icons/hicolor/48x48/apps/$app_id.png" /usr/share/man/man1/pelinor.1.gz \
  /usr/share/doc/pelinor/copyright /usr/share/doc/pelinor/changelog.gz; do
  grep -qxF "$path" "$work/contents.txt" || fail "the package lacks $path"
done
if grep -v '^/usr/' "$work/contents.txt" | grep -v '^/$' | grep -q .; then
  fail "files outside /usr: $(grep -v '^/usr/' "$work/contents.txt" | grep -v '^/$' | tr '\n' ' ')"
fi
! grep -q PelinorDesk "$work/contents.txt" || fail "the package holds PelinorDesk"

# The program as installed by the package, run from the unpacked tree.
dpkg-deb -x "$deb" "$work/root"
check_answers "$work/root/usr/bin/pelinor"
check_starts "$work/root/usr/bin/pelinor" "$work/run" "${writer:+$work/root$writer}"
check_desktop_files "$work/root/usr/share" "$app_id"

if command -v lintian >/dev/null; then
  lintian --allow-root --tag-display-limit 0 "$deb" >"$work/lintian.txt" 2>&1 || true
  cat "$work/lintian.txt"
  ! grep -q '^E: ' "$work/lintian.txt" || fail "lintian reports errors"
else
  echo "SKIP: lintian missing; the package was not linted"
fi
echo "package OK: $deb"
