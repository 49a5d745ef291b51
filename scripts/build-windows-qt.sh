#!/bin/sh
# Builds Qt for 64-bit Windows from Debian's own qt6-base source package, the same
# version as the installed host Qt (whose moc, rcc and uic serve the cross build), with
# Debian's MinGW-w64. Only what the window and its tests need. The installed Qt goes to
# a cache folder outside the clone, named by the Qt version and a hash of the
# configure options, the MinGW compiler's version, the toolchain file and our changes
# to Qt's sources (cmake/qt-patches), and is reused when present. Its files name that folder: it stays where it was built. Prints the folder as its last line.
#
# Usage: sh scripts/build-windows-qt.sh [CACHE_DIR]   (default: ~/.cache/lunavex)
#        sh scripts/build-windows-qt.sh --install-only   (only the packages it needs)
set -eu
cd "$(dirname "$0")/.."
root=$(pwd)

packages="g++-mingw-w64-x86-64-posix qt6-base-dev dpkg-dev patch cmake ninja-build perl python3 ca-certificates"
# shellcheck disable=SC2086
sh scripts/install-missing.sh $packages
[ "${1:-}" = "--install-only" ] && exit 0
cache=${1:-${LUNAVEX_CACHE:-$HOME/.cache/lunavex}}
jobs=${JOBS:-2}

# No OpenGL (dynamic OpenGL stays on for Windows unless INPUT_opengl says no), no
# tablet, Direct2D or DirectWrite 3 (their sources are not in Debian's tarball, and the
# platform plugin then draws text through GDI), nothing of the Linux host picked up.
flags="-DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DQT_BUILD_BENCHMARKS=OFF
  -DINPUT_opengl=no -DFEATURE_opengl=OFF -DFEATURE_tabletevent=OFF -DFEATURE_direct2d=OFF
  -DFEATURE_directwrite3=OFF -DFEATURE_windeployqt=OFF -DFEATURE_androiddeployqt=OFF -DFEATURE_pkg_config=OFF
  -DFEATURE_system_zlib=OFF -DFEATURE_system_png=OFF -DFEATURE_system_freetype=OFF -DFEATURE_system_harfbuzz=OFF
  -DFEATURE_system_pcre2=OFF -DFEATURE_system_doubleconversion=OFF -DFEATURE_system_jpeg=OFF
  -DFEATURE_sql=OFF -DFEATURE_network=OFF -DFEATURE_dbus=OFF -DFEATURE_concurrent=OFF -DFEATURE_xml=OFF
  -DFEATURE_printsupport=OFF -DFEATURE_vulkan=OFF -DFEATURE_icu=OFF -DFEATURE_zstd=OFF -DFEATURE_jpeg=OFF
  -DFEATURE_gif=OFF -DFEATURE_testlib=ON -DFEATURE_sql_sqlite=OFF"
version=$(dpkg-query -W -f='${Version}' qt6-base-dev)
upstream=${version%%+*}
upstream=${upstream%%-*}
hash=$( (echo "$flags"; x86_64-w64-mingw32-g++-posix -dumpfullversion; cat cmake/mingw-w64-qt.cmake cmake/qt-patches/*.patch) | sha256sum | cut -c1-12)
prefix="$cache/qt-$upstream-windows-x64-$hash"
# One build at a time: a second run waits, then finds the first one's Qt.
mkdir -p "$cache"
exec 9>"$cache/.lock"
flock 9
if [ -f "$prefix/.complete" ]; then
  echo "$prefix"
  exit 0
fi

work="$cache/qt-work"
rm -rf "$work" "$prefix"
mkdir -p "$work/apt/lists/partial" "$work/apt/cache/archives/partial" "$work/src"
codename=$(. /etc/os-release && echo "$VERSION_CODENAME")
printf 'deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] http://deb.debian.org/debian %s main\ndeb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] http://deb.debian.org/debian %s-updates main\ndeb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] http://security.debian.org/debian-security %s-security main\n' \
  "$codename" "$codename" "$codename" >"$work/apt/sources.list"
set -- -o Dir::Etc::SourceList="$work/apt/sources.list" -o Dir::Etc::SourceParts=/dev/null \
  -o Dir::State::Lists="$work/apt/lists" -o Dir::Cache="$work/apt/cache" -o Debug::NoLocking=1 \
  -o APT::Sandbox::User=root
apt-get "$@" update -qq
(cd "$work/src" && apt-get "$@" source -qq "qt6-base=$version" >/dev/null)
src=$(find "$work/src" -maxdepth 1 -type d -name 'qt6-base-*' | head -1)
# Our own changes to Qt, each explained in its file.
for change in "$root"/cmake/qt-patches/*.patch; do
  patch -s -p1 -d "$src" <"$change"
done

# shellcheck disable=SC2086
cmake -S "$src" -B "$work/build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-qt.cmake" -DCMAKE_INSTALL_PREFIX="$prefix" \
  -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake $flags >"$work/configure.log" 2>&1 \
  || { tail -40 "$work/configure.log"; exit 1; }
nice cmake --build "$work/build" -j "$jobs" >"$work/build.log" 2>&1 || { tail -40 "$work/build.log"; exit 1; }
cmake --install "$work/build" >/dev/null
touch "$prefix/.complete"
rm -rf "$work"
echo "$prefix"
