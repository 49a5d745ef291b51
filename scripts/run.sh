#!/bin/sh
# Installs what is missing, builds, and makes the mod file from the demo folder.
set -eu
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh
mkdir -p out
build/cli/lunavex-cli --source samples --out out/OrbTypes_zorvek.xml
