#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the demo need; does nothing when all are there.
set -euo pipefail
packages=(
  build-essential cmake ninja-build clang-format-14
  qt6-base-dev qt6-charts-dev libqt6opengl6-dev libxkbcommon-dev libgl-dev libegl-dev libglu1-mesa-dev pkgconf
  libsqlite3-dev libsqlitecpp-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth
  graphviz fonts-dejavu-core fonts-dejavu-extra
  locales
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
# The demo's desktop speaks Mexican Spanish; the module itself needs no generated locale.
if ! locale -a 2>/dev/null | grep -qix 'es_MX\.utf-\?8'; then
  echo "Generating the locale es_MX.UTF-8"
  $sudo localedef -i es_MX -c -f UTF-8 es_MX.UTF-8
fi
