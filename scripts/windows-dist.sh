#!/bin/sh
# The window for Windows, and what a Windows user downloads. Runs after
# scripts/build-windows.sh has built lunavex-cli.exe and the Windows libraries, with
# WINEPREFIX set to the wine folder that script made (build-windows/wine):
# - Qt for Windows from Debian's source (scripts/build-windows-qt.sh, cached);
# - lunavex.exe and the window's test programs, built against it, the tests run under
#   wine with the offscreen platform;
# - dist/lunavex-<version>-windows-x64.zip and dist/lunavex-<version>-setup.exe;
# - under wine on a virtual screen: the unpacked window shows up, Ctrl+G writes the
#   bytes the Linux program writes, screenshots in German and Chinese; the installer
#   installs silently, the installed window starts, the uninstaller leaves nothing.
#
# Usage: sh scripts/windows-dist.sh [--no-tests]
set -eu
cd "$(dirname "$0")/.."
root=$(pwd)
out="$root/build-windows-qt"
deps="$root/build-windows/deps/prefix"
jobs=${JOBS:-2}
: "${WINEPREFIX:?run through scripts/build-windows.sh}"

packages="nsis zip unzip xvfb xdotool imagemagick fonts-noto-cjk fonts-dejavu-core qt6-translations-l10n"
# shellcheck disable=SC2086
sh scripts/install-missing.sh $packages

# Each part says how long it took.
start=$(date +%s)
took() {
  echo "== $1 took $(($(date +%s) - start)) s"
  start=$(date +%s)
}
qt=$(sh scripts/build-windows-qt.sh | tail -n 1)
took "Qt for Windows ($qt)"

gcc_dlls=$(dirname "$(x86_64-w64-mingw32-g++-posix -print-file-name=libstdc++-6.dll)")
runtime="$gcc_dlls/libstdc++-6.dll $gcc_dlls/libgcc_s_seh-1.dll /usr/x86_64-w64-mingw32/lib/libwinpthread-1.dll"
# Qt's own dialogs in the window's languages: Debian's .qm files serve every platform.
mkdir -p "$qt/translations"
for lang in de en zh_CN ja ru; do cp /usr/share/qt6/translations/qtbase_$lang.qm "$qt/translations/"; done

# One virtual screen for every wine program from here on. Wine's desktop takes its size
# from the display its server first met (none, for the command line's tests: 1024 × 768),
# so the server starts anew on this one.
display=77
while [ -e "/tmp/.X$display-lock" ]; do display=$((display + 1)); done
Xvfb ":$display" -screen 0 1600x1000x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'wineserver -k 2>/dev/null || true; kill $xvfb 2>/dev/null || true' EXIT
export DISPLAY=":$display"
sleep 1
wineserver -k 2>/dev/null || true
wineserver -w
wineserver -p

# Test programs find Qt's and the runtime's DLLs through wine's search path.
WINEPATH="$(winepath -w "$qt/bin");$(winepath -w "$gcc_dlls");$(winepath -w /usr/x86_64-w64-mingw32/lib)"
export WINEPATH

cmake -S . -B "$out" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-qt.cmake" \
  -DLUNAVEX_WINDOWS_PREFIX="$deps" -DLUNAVEX_WINDOWS_QT="$qt" -DCMAKE_PREFIX_PATH="$qt;$deps" \
  -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
  -DZLIB_LIBRARY=/usr/x86_64-w64-mingw32/lib/libz.a -DZLIB_INCLUDE_DIR=/usr/x86_64-w64-mingw32/include \
  -DLUNAVEX_LAYERS="engine;texts;settings;inputs;ui;cli" -DLUNAVEX_TEST_LAYERS="ui" -DLUNAVEX_BUILD_BENCH=OFF \
  >/dev/null
cmake --build "$out" -j "$jobs" --target lunavex ui_logic_tests ui_widget_tests ui_screen_tests
echo "built: $out/lunavex.exe"
took "the window and its tests' build"

if [ "${1:-}" != "--no-tests" ]; then
  ctest_log="$out/ctest-wine.log"
  # Only the window's own tests: the corpus and package checks are the Linux build's.
  if ! ctest --test-dir "$out" --output-on-failure -j "$jobs" -E '^(package[.]|fuzz_)' >"$ctest_log" 2>&1; then
    cat "$ctest_log"
    grep -q "wine client error" "$ctest_log" || exit 1
    echo "wine failed to start a test program; running the failed tests once more"
    ctest --test-dir "$out" --output-on-failure --rerun-failed -E '^(package[.]|fuzz_)'
  else
    tail -n 3 "$ctest_log"
  fi
  # Qt's offscreen platform on Windows has no fonts, so the window's sizes are measured
  # with its real platform on a virtual screen.
  wine "$out/tests/ui/ui_widget_tests.exe" -platform windows \
    --gtest_filter='WindowFitsTest.*:ReadableTest.spawn_factors_*:ReadableTest.dragged_column_*' --gtest_brief=1
  took "the window's tests under wine"
fi

# The zip: the programs, what they load laid out as Qt's deployment tool would, a
# qt.conf that makes the folder Qt's prefix, Qt's translations, README and LICENSE.
version=$(sed -n 's/^project(Lunavex VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
mkdir -p dist
stage="$out/stage"
folder="$stage/lunavex-$version"
rm -rf "$stage"
mkdir -p "$folder/platforms" "$folder/styles" "$folder/translations"
cp "$out/lunavex.exe" "$root/build-windows/cli/lunavex-cli.exe" "$folder/"
for dll in Qt6Core Qt6Gui Qt6Widgets; do cp "$qt/bin/$dll.dll" "$folder/"; done
# shellcheck disable=SC2086
cp $runtime "$folder/"
cp "$qt/plugins/platforms/qwindows.dll" "$folder/platforms/"
cp "$qt/plugins/styles/"*.dll "$folder/styles/"
cp "$qt/translations/"qtbase_*.qm "$folder/translations/"
printf '[Paths]\r\nPrefix = .\r\nPlugins = .\r\nTranslations = translations\r\n' >"$folder/qt.conf"
cp README.md LICENSE "$folder/"
x86_64-w64-mingw32-strip "$folder"/*.exe "$folder"/*.dll "$folder"/platforms/*.dll "$folder"/styles/*.dll
zip_file="$root/dist/lunavex-$version-windows-x64.zip"
rm -f "$zip_file"
(cd "$stage" && zip -q -r -X "$zip_file" "lunavex-$version")

# The installer installs exactly the zip's files; its uninstaller removes exactly those.
files="$out/uninstall-files.nsh"
(cd "$folder" && find . -type f | sort | sed 's|^\./||; s|/|\\|g; s|^|  Delete "$INSTDIR\\|; s|$|"|') >"$files"
(cd "$folder" && find . -mindepth 1 -type d | sort -r | sed 's|^\./||; s|/|\\|g; s|^|  RMDir "$INSTDIR\\|; s|$|"|') >>"$files"
cp packaging/lunavex.ico "$stage/"
setup="$root/dist/lunavex-$version-setup.exe"
makensis -V2 -DVERSION="$version" -DSOURCE="$folder" -DFILES="$files" -DOUTFILE="$setup" \
  packaging/windows/installer.nsi
echo "wrote: $zip_file ($(du -k "$zip_file" | cut -f1) KiB), $setup ($(du -k "$setup" | cut -f1) KiB)"

took "the zip and the installer"
[ "${1:-}" = "--no-tests" ] && exit 0
sh scripts/windows-smoke.sh "$zip_file" "$setup"
took "the downloads tried under wine"
