#!/bin/sh
# What a Windows user downloads, made from the programs scripts/build-windows.sh built
# into build-windows/ and tried as a user meets it. Runs after that script, with its
# WINEPREFIX (build-windows/wine) and virtual screen (DISPLAY):
# - dist/lunavex-<version>-windows-x64.zip and dist/lunavex-<version>-setup.exe;
# - under wine on the virtual screen (scripts/windows-smoke.sh): the unpacked window
#   shows up, Ctrl+G writes the bytes the Linux program writes, screenshots in German
#   and Chinese and at high DPI; the installer installs silently, the installed window
#   starts, the uninstaller leaves nothing.
#
# Usage: sh scripts/windows-dist.sh QT_FOLDER [--no-tests]
set -eu
cd "$(dirname "$0")/.."
root=$(pwd)
qt=$1
out="$root/build-windows"
: "${WINEPREFIX:?run through scripts/build-windows.sh}"
: "${DISPLAY:?run through scripts/build-windows.sh, which gives wine a virtual screen}"

packages="nsis zip unzip xdotool imagemagick"
# shellcheck disable=SC2086
sh scripts/install-missing.sh $packages

# Each part says how long it took.
start=$(date +%s)
took() {
  echo "== $1 took $(($(date +%s) - start)) s"
  start=$(date +%s)
}
gcc_dlls=$(dirname "$(x86_64-w64-mingw32-g++-posix -print-file-name=libstdc++-6.dll)")
runtime="$gcc_dlls/libstdc++-6.dll $gcc_dlls/libgcc_s_seh-1.dll /usr/x86_64-w64-mingw32/lib/libwinpthread-1.dll"

# The zip: the programs, what they load laid out as Qt's deployment tool would, a
# qt.conf that makes the folder Qt's prefix, Qt's translations, README and LICENSE.
version=$(sed -n 's/^project(Lunavex VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
mkdir -p dist
stage="$out/stage"
folder="$stage/lunavex-$version"
rm -rf "$stage"
mkdir -p "$folder/platforms" "$folder/styles" "$folder/translations"
cp "$out/lunavex.exe" "$out/cli/lunavex-cli.exe" "$folder/"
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
[ "${2:-}" = "--no-tests" ] && exit 0
sh scripts/windows-smoke.sh "$zip_file" "$setup"
took "the downloads tried under wine"
