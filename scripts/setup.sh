#!/usr/bin/env bash
# Installs the Debian 12 packages that building, running and testing Pelinor need.
# Safe to run again: apt-get skips what is already there.
set -euo pipefail

PACKAGES=(
  # build
  build-essential cmake ninja-build pkg-config ccache
  qt6-base-dev qt6-base-dev-tools libqt6svg6-dev qcoro-qt6-dev
  libgl1-mesa-dev libxkbcommon-dev
  libbenchmark-dev
  # fonts the program bundles as resources
  fonts-roboto-unhinted fonts-material-design-icons-iconfont
  # real network parts for tests and benchmarks
  iproute2 iputils-ping dnsutils dnsmasq nginx-light iptables curl openssl procps psmisc
  # screens
  xvfb xauth x11-utils imagemagick xdotool
  # Windows-only pieces: cross compiler and runner
  g++-mingw-w64-x86-64 wine wine64
)

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if [ "${#missing[@]}" -gt 0 ]; then
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -q
  $SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
fi
