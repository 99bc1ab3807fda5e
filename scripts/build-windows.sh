#!/usr/bin/env bash
# Cross-compiles Pelinor for Windows x86_64 with mingw-w64 and the Qt/QCoro SDK, lays the
# product out in build-win/dist/Pelinor/ and zips it as build-win/Pelinor-VERSION-windows-x64.zip.
#   scripts/build-windows.sh [CMAKE_ARG...]
# The SDK folder is ../shared/windows-sdk, or the folder named by PELINOR_WINDOWS_SDK; its
# tarball is unpacked once into build-win/sdk (again only when the tarball changes).
# Packages: g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix cmake ninja-build
# qt6-base-dev qt6-base-dev-tools qt6-l10n-tools zip (and, to run the tests, wine fonts-wine xvfb).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
BUILD_DIR="${PELINOR_WINDOWS_BUILD_DIR:-build-win}"
sdk_dir="${PELINOR_WINDOWS_SDK:-$root/../shared/windows-sdk}"
tarball="$sdk_dir/qt6.4.2-sql-qcoro0.8-mingw-w64-x86_64.tar.xz"
toolchain="$sdk_dir/mingw-w64-x86_64-posix.cmake"
if [ ! -f "$tarball" ] || [ ! -f "$toolchain" ]; then
  echo "error: no Windows SDK at $sdk_dir" >&2
  echo "  expected $(basename "$tarball") and $(basename "$toolchain") there;" >&2
  echo "  set PELINOR_WINDOWS_SDK to the folder that holds them." >&2
  exit 2
fi
sdk_dir="$(cd "$sdk_dir" && pwd)"
tarball="$sdk_dir/$(basename "$tarball")"
toolchain="$sdk_dir/$(basename "$toolchain")"
for tool in x86_64-w64-mingw32-g++-posix x86_64-w64-mingw32-windres x86_64-w64-mingw32-objdump cmake ninja zip; do
  if ! command -v "$tool" >/dev/null; then
    echo "error: $tool is missing; install g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix cmake ninja-build zip" >&2
    exit 2
  fi
done

mkdir -p "$BUILD_DIR"
BUILD_DIR="$(cd "$BUILD_DIR" && pwd)"
prefix="$BUILD_DIR/sdk/qt6-mingw"
stamp="$BUILD_DIR/sdk/.unpacked-from"
wanted="$(stat -c '%s %Y' "$tarball") $tarball"
if [ ! -d "$prefix" ] || [ "$(cat "$stamp" 2>/dev/null)" != "$wanted" ]; then
  rm -rf "$BUILD_DIR/sdk"
  mkdir -p "$BUILD_DIR/sdk"
  tar -C "$BUILD_DIR/sdk" -xJf "$tarball"
  echo "$wanted" > "$stamp"
fi

launcher=()
if command -v ccache >/dev/null; then launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache); fi
cmake -S . -B "$BUILD_DIR" -G Ninja \
  -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_PREFIX_PATH="$prefix" -DQT_HOST_PATH=/usr \
  -DCMAKE_BUILD_TYPE="${PELINOR_BUILD_TYPE:-Release}" -DPELINOR_WERROR=ON -DPELINOR_BUILD_BENCH=OFF \
  -DPELINOR_BUILD_TESTS=OFF "${launcher[@]}" \
  -DPELINOR_HISTORY=ON \
  "$@"
cmake --build "$BUILD_DIR" --parallel "${PELINOR_JOBS:-2}"

# The product: only what runs (no import libraries, no headers, no test programs).
version="$(sed -n 's/^project(Pelinor VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)"
dist="$BUILD_DIR/dist/Pelinor"
rm -rf "$BUILD_DIR/dist"
mkdir -p "$dist/data" "$dist/platforms" "$dist/styles" "$dist/tls" "$dist/networkinformation"
cp "$BUILD_DIR/PelinorDesk.exe" "$BUILD_DIR/PelinorEmbedding.dll" "$dist/"
cp "$BUILD_DIR/data/app.so" "$dist/data/"
# The module's fonts and pictures are compiled into it; the folder is where it may look
# for files beside it.
mkdir -p "$dist/data/assets"
for dll in Qt6Core Qt6Gui Qt6Widgets Qt6Network libQCoro6Core; do
  cp "$prefix/bin/$dll.dll" "$dist/"
done
cp "$prefix/plugins/platforms/qwindows.dll" "$dist/platforms/"
cp "$prefix/plugins/styles/qwindowsvistastyle.dll" "$dist/styles/"
cp "$prefix/plugins/tls/qschannelbackend.dll" "$prefix/plugins/tls/qcertonlybackend.dll" "$dist/tls/"
cp "$prefix/plugins/networkinformation/qnetworklistmanager.dll" "$dist/networkinformation/"
# The connection history: the writer process beside the host, Qt SQL and its SQLite driver
# (SQLite is compiled into the driver).
cp "$BUILD_DIR/pelinor-history-writer.exe" "$prefix/bin/Qt6Sql.dll" "$dist/"
mkdir -p "$dist/sqldrivers"
cp "$prefix/plugins/sqldrivers/qsqlite.dll" "$dist/sqldrivers/"
runtime=/usr/lib/gcc/x86_64-w64-mingw32/12-posix
cp "$runtime/libstdc++-6.dll" "$runtime/libgcc_s_seh-1.dll" /usr/x86_64-w64-mingw32/lib/libwinpthread-1.dll "$dist/"
# Debian ships the runtime DLLs with debug sections (libstdc++-6.dll: 23.7 MB).
x86_64-w64-mingw32-strip --strip-unneeded "$dist"/*.dll "$dist"/*.exe "$dist/data/app.so"

# Every DLL a shipped file imports is shipped too, or is part of Windows. (QCoro's network
# part is all templates here: nothing imports its DLL, so it is not shipped.)
missing=0
while IFS= read -r -d '' file; do
  while read -r dll; do
    lower="${dll,,}"
    if [ -n "$(find "$dist" -maxdepth 1 -iname "$dll" -print -quit)" ]; then continue; fi
    case "$lower" in
      kernel32.dll|user32.dll|gdi32.dll|advapi32.dll|shell32.dll|ole32.dll|oleaut32.dll|comdlg32.dll|\
      ws2_32.dll|iphlpapi.dll|dwmapi.dll|uxtheme.dll|imm32.dll|winmm.dll|version.dll|netapi32.dll|\
      userenv.dll|mpr.dll|crypt32.dll|secur32.dll|ncrypt.dll|bcrypt.dll|dnsapi.dll|shlwapi.dll|\
      msvcrt.dll|shcore.dll|d3d9.dll|d3d11.dll|dxgi.dll|dwrite.dll|authz.dll|wtsapi32.dll|setupapi.dll|\
      api-ms-win-*|comctl32.dll|rpcrt4.dll|winspool.drv|opengl32.dll|winhttp.dll) ;;
      *) echo "error: $(basename "$file") needs $dll, which is not shipped" >&2; missing=1 ;;
    esac
  done < <(x86_64-w64-mingw32-objdump -p "$file" | sed -n 's/^\s*DLL Name: //p')
done < <(find "$dist" -type f \( -iname '*.dll' -o -iname '*.exe' -o -name 'app.so' \) -print0)
[ "$missing" = 0 ] || exit 1

# Licence texts, shipped in the zip and the installer alike: the project's, the fonts',
# Qt's LGPL-3 (and the GPL-3 it builds on) with where Qt's source comes from, and the
# notices of the other libraries shipped.
cp LICENSE "$dist/LICENSE.txt"
cp packaging/windows/THIRD-PARTY-NOTICES.txt "$dist/"
mkdir -p "$dist/licenses/Qt-source"
cp assets/fonts/LICENSE-Apache-2.0.txt "$dist/licenses/Apache-2.0.txt"
cp assets/fonts/Roboto-COPYRIGHT.txt assets/fonts/MaterialIcons-COPYRIGHT.txt "$dist/licenses/"
cp /usr/share/common-licenses/LGPL-3 "$dist/licenses/LGPL-3.0.txt"
cp /usr/share/common-licenses/GPL-3 "$dist/licenses/GPL-3.0.txt"
cp "$sdk_dir/build-sdk.sh" "$sdk_dir/qtbase-mingw-networklistmanager.patch" "$dist/licenses/Qt-source/"
cp /usr/share/doc/libqcoro6core0/copyright "$dist/licenses/QCoro-copyright.txt"
cp /usr/share/doc/gcc-mingw-w64-base/copyright "$dist/licenses/gcc-runtime-copyright.txt"
cp /usr/share/doc/mingw-w64-common/copyright "$dist/licenses/mingw-w64-copyright.txt"

zipfile="$BUILD_DIR/Pelinor-$version-windows-x64.zip"
rm -f "$zipfile"
(cd "$BUILD_DIR/dist" && zip -qr9 "$zipfile" Pelinor)
echo "built $dist"
echo "zipped $zipfile ($(du -k "$zipfile" | cut -f1) KiB)"

# The per-user installer (NSIS), from the same dist folder. The uninstaller deletes
# exactly the files listed here, then the folders that are left empty.
if ! command -v makensis >/dev/null; then
  echo "error: makensis is missing; install nsis" >&2
  exit 2
fi
uninstall_list="$BUILD_DIR/uninstall-files.nsh"
(
  cd "$dist"
  find . -type f | sort | sed 's|^\./||; s|/|\\|g; s|.*|  Delete "$INSTDIR\\&"|'
  find . -mindepth 1 -type d | sort -r | sed 's|^\./||; s|/|\\|g; s|.*|  RMDir "$INSTDIR\\&"|'
) > "$uninstall_list"
app_id="$(sed -n 's/^set(PELINOR_APP_ID \([^)]*\)).*/\1/p' CMakeLists.txt)"
setup="$BUILD_DIR/Pelinor-$version-setup.exe"
makensis -V2 -DDIST="$dist" -DVERSION="$version" -DAPP_ID="$app_id" -DUNINSTALL_LIST="$uninstall_list" \
  -DOUTFILE="$setup" packaging/windows/pelinor.nsi
echo "installer $setup ($(du -k "$setup" | cut -f1) KiB)"
