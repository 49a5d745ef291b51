#!/bin/sh
# Installs what is missing, builds, writes a mod file from the demo folder, then opens the window.
set -eu
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh
mkdir -p out
build/cli/lunavex-cli --source samples --out out/OrbTypes_zorvek.xml
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec build/lunavex
else
  echo "No display found: start the window with 'xvfb-run build/lunavex' or on a desktop with 'build/lunavex'."
fi
