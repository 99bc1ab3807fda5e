#!/usr/bin/env bash
# Installs the Debian 12 packages Pelinor needs, and only those:
#   bash scripts/setup.sh run        build and run the program
#   bash scripts/setup.sh test       also the real servers and tools the tests use
#   bash scripts/setup.sh windows    also the cross compiler and wine for the Windows build
#   bash scripts/setup.sh package    also what the Debian package is built and checked with
# Several kinds may be given at once. Safe to run again: what is there is skipped.
#
# Test servers (nginx, dnsmasq) are started by the tests themselves. Installing them must
# not leave a web server and a DNS server running at every boot on the machine whose
# network the program judges, so services this script installs are neither started nor
# enabled; services that were there before are left as they were.
set -euo pipefail

RUN_PACKAGES=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-qpa-plugins qcoro-qt6-dev
  libgl1-mesa-dev libxkbcommon-dev
  # the diagnosis pings the router and a public resolver
  iputils-ping
  # the installed icons are drawn from the SVG logo
  librsvg2-bin
  # the connection history is an SQLite file (Qt SQL's driver)
  libqt6sql6-sqlite
  # the translations are compiled at build time (lrelease; lupdate for the translators)
  qt6-l10n-tools
)
TEST_PACKAGES=(
  ccache libbenchmark-dev libx11-dev
  # real network parts for tests and benchmarks (dnsmasq-base: the program without a service)
  iproute2 dnsutils dnsmasq-base nginx-light iptables curl openssl procps psmisc
  # NetworkManager and systemd-resolved played on a private bus (dbus-daemon)
  python3-dbusmock dbus-daemon
  # screens
  xvfb xauth x11-utils imagemagick xdotool
  # the installed program: its desktop entry, metadata and Debian package are checked
  desktop-file-utils appstream dpkg-dev lintian
  # the history report's text is read back from its PDF
  poppler-utils
)
# The Debian package: dpkg-shlibdeps and dpkg-buildflags, lintian, and the system fonts
# the package uses instead of the bundled copies.
PACKAGE_PACKAGES=(
  dpkg-dev lintian desktop-file-utils appstream fonts-roboto-unhinted fonts-material-design-icons-iconfont
)
WINDOWS_PACKAGES=(
  g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix zip wine wine64 fonts-wine xvfb xauth
)

wanted=()
[ "$#" -eq 0 ] && set -- run
for kind in "$@"; do
  case "$kind" in
    run) wanted+=("${RUN_PACKAGES[@]}") ;;
    test) wanted+=("${RUN_PACKAGES[@]}" "${TEST_PACKAGES[@]}") ;;
    windows) wanted+=("${WINDOWS_PACKAGES[@]}") ;;
    package) wanted+=("${PACKAGE_PACKAGES[@]}") ;;
    *) echo "usage: setup.sh [run] [test] [windows] [package]" >&2; exit 2 ;;
  esac
done

installed() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q "install ok installed"; }

missing=()
for p in "${wanted[@]}"; do
  installed "$p" || missing+=("$p")
done
[ "${#missing[@]}" -eq 0 ] && exit 0

SUDO=""
if [ "$(id -u)" -ne 0 ]; then
  if ! command -v sudo >/dev/null 2>&1; then
    echo "error: these packages are missing and only root can install them: ${missing[*]}" >&2
    exit 2
  fi
  SUDO="sudo"
fi

# Units of packages that come in with this install: they stay stopped and disabled.
services_before=()
for unit in nginx dnsmasq; do
  [ -e "/lib/systemd/system/$unit.service" ] && services_before+=("$unit")
done

# invoke-rc.d and deb-systemd-invoke ask policy-rc.d whether a package may start its
# service; 101 says no. An existing policy is kept and put back.
policy=/usr/sbin/policy-rc.d
saved_policy=""
if [ -e "$policy" ]; then
  saved_policy="$(mktemp)"
  $SUDO cp -p "$policy" "$saved_policy"
fi
restore_policy() {
  if [ -n "$saved_policy" ]; then
    $SUDO cp -p "$saved_policy" "$policy"
    rm -f "$saved_policy"
  else
    $SUDO rm -f "$policy"
  fi
}
trap restore_policy EXIT
printf '#!/bin/sh\nexit 101\n' | $SUDO tee "$policy" >/dev/null
$SUDO chmod 755 "$policy"

export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -q
$SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"

for unit in nginx dnsmasq; do
  [ -e "/lib/systemd/system/$unit.service" ] || continue
  case " ${services_before[*]} " in *" $unit "*) continue ;; esac
  if command -v deb-systemd-helper >/dev/null 2>&1; then
    $SUDO deb-systemd-helper disable "$unit.service" >/dev/null 2>&1 || true
  fi
  if command -v systemctl >/dev/null 2>&1; then
    $SUDO systemctl disable --quiet "$unit.service" >/dev/null 2>&1 || true
  fi
done
