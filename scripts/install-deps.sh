#!/bin/sh
# Installs what building and testing need on Debian 12, skipping what is there.
set -eu
PACKAGES="g++ cmake ninja-build pkg-config libexpat1-dev zlib1g-dev nlohmann-json3-dev libgtest-dev libgmock-dev libbenchmark-dev qt6-base-dev qt6-translations-l10n libgl-dev fonts-noto-cjk fonts-dejavu-core locales clang libclang-rt-14-dev dpkg-dev file help2man lintian man-db desktop-file-utils exfat-fuse exfatprogs"
missing=""
for p in $PACKAGES; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
done
if [ -n "$missing" ]; then
  SUDO=""
  [ "$(id -u)" -eq 0 ] || SUDO="sudo"
  $SUDO apt-get update
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y --no-install-recommends $missing
fi
# The window's tests check that numbers keep their point under a German desktop locale.
if ! locale -a 2>/dev/null | grep -qix 'de_DE\.utf-\?8'; then
  SUDO=""
  [ "$(id -u)" -eq 0 ] || SUDO="sudo"
  $SUDO localedef -i de_DE -f UTF-8 de_DE.UTF-8
fi
