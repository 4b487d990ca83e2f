#!/bin/sh
# Installs every Debian 12 package the build, the program and the tests need.
set -e
export DEBIAN_FRONTEND=noninteractive
SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO=sudo
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends \
  build-essential cmake ninja-build pkg-config \
  qt6-base-dev qt6-base-private-dev qt6-svg-dev libqt6svg6 qt6-qpa-plugins qt6-translations-l10n libgl1-mesa-dev \
  libqcustomplot-dev libgif-dev zlib1g-dev libgtest-dev \
  clang libclang-rt-14-dev \
  fonts-liberation2 xvfb xauth dbus-daemon poppler-utils >/dev/null
