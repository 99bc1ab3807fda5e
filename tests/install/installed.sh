#!/usr/bin/env bash
# `cmake --install` of a build tree into a temporary prefix: the layout, the installed
# command, the desktop files, and a module that is missing from its installed place.
#   installed.sh BUILD_DIR APP_ID MODULE_DIR [HISTORY]
# MODULE_DIR is relative to the prefix; HISTORY 1 (the default) where the build keeps the
# history, so that its writer is installed beside the module.
set -euo pipefail
build=$1 app_id=$2 module_dir=$3 history=${4:-1}
source "$(dirname "$0")/common.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix="$work/prefix with space"

cmake --install "$build" --prefix "$prefix" >"$work/install.log" || { cat "$work/install.log"; fail "cmake --install"; }
[ -x "$prefix/bin/pelinor" ] || fail "no bin/pelinor"
[ ! -e "$prefix/bin/PelinorDesk" ] || fail "bin/PelinorDesk left beside bin/pelinor"
[ -f "$prefix/$module_dir/app.so" ] || fail "no $module_dir/app.so"
# The history writer stands beside the module, and only there.
writer=
if [ "$history" = 1 ]; then
  writer="$prefix/$module_dir/pelinor-history-writer"
  [ -x "$writer" ] || fail "no $module_dir/pelinor-history-writer"
fi
[ ! -e "$prefix/bin/pelinor-history-writer" ] || fail "pelinor-history-writer in bin/"
[ ! -e "$prefix/bin/data" ] || fail "a data folder in bin/"
# The list an uninstall goes by names the installed command, not the build's name.
grep -qxF "$prefix/bin/pelinor" "$build/install_manifest.txt" || fail "install_manifest.txt lacks bin/pelinor"
! grep -q PelinorDesk "$build/install_manifest.txt" || fail "install_manifest.txt names PelinorDesk"

check_answers "$prefix/bin/pelinor"
check_starts "$prefix/bin/pelinor" "$work/run1" "$writer"
# Started through a link (as from a launcher's folder), it still finds its own module.
mkdir "$work/links"
ln -s "$prefix/bin/pelinor" "$work/links/pelinor"
check_starts "$work/links/pelinor" "$work/run2"
check_desktop_files "$prefix/share" "$app_id"

# Without its module, the program says where it looked.
rm "$prefix/$module_dir/app.so"
status=0
env QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR="$work/run1/run" HOME="$work/run1/home" \
  timeout 30 "$prefix/bin/pelinor" >/dev/null 2>"$work/err.txt" || status=$?
[ "$status" = 1 ] || fail "without its module the program ended with $status"
grep -qxF "Module tried: $prefix/$module_dir/app.so" "$work/err.txt" || { cat "$work/err.txt"; fail "the missing module's path is not named"; }
echo "installed tree OK"
