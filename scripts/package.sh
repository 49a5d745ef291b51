#!/bin/sh
# Installs what is missing, builds (Release, into build/) and makes the Debian
# package dist/lunavex_<version>_<arch>.deb from the install rules. Install it with
#   sudo apt install ./dist/lunavex_*.deb
set -eu
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh
rm -rf dist
(cd build && cpack -G DEB -B "$PWD/../dist" > /dev/null)
rm -rf dist/_CPack_Packages
ls dist/*.deb
