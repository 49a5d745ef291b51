#!/bin/sh
# Builds Lunavex for 64-bit Windows with Debian's MinGW-w64 in one build folder,
# build-windows/: lunavex-cli.exe, lunavex.exe and every test program, and runs the
# tests under wine; then tries the command line as Windows users meet it, and makes the
# zip and installer a Windows user downloads and tries them (scripts/windows-dist.sh).
#
# What the target needs and Debian has no package of is built here from Debian's own
# sources: expat from its source package, fetched with `apt-get source` through an apt
# configuration private to build-windows/ (the machine's package sources stay as they
# are), GoogleTest from the googletest package's sources, and Qt for Windows
# (scripts/build-windows-qt.sh, cached outside the clone).
#
# wine, wineboot and wineserver come from the package wine, which wine64 only recommends.
#
# Usage: sh scripts/build-windows.sh [--no-tests | --install-only]
set -eu
cd "$(dirname "$0")/.."
root=$(pwd)
out="$root/build-windows"
deps="$out/deps"
prefix="$deps/prefix"
toolchain="$root/cmake/mingw-w64.cmake"
jobs=${JOBS:-2}
# Each part says how long it took.
start=$(date +%s)
took() {
  echo "== $1 took $(($(date +%s) - start)) s"
  start=$(date +%s)
}

packages="g++-mingw-w64-x86-64-posix libz-mingw-w64-dev wine wine64 cmake ninja-build dpkg-dev
  autoconf automake libtool googletest nlohmann-json3-dev ca-certificates xvfb xdotool fonts-noto-cjk
  fonts-dejavu-core qt6-translations-l10n nsis zip unzip imagemagick"
# shellcheck disable=SC2086
sh scripts/install-missing.sh $packages
[ "${1:-}" = "--install-only" ] && exit 0

mkdir -p "$deps"

# Debian's source package $1, patches applied, unpacked into $deps/src, through an apt
# setup private to the build folder.
apt_updated=no
debian_source() {
  package=$1
  apt_dir="$deps/apt"
  mkdir -p "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial" "$deps/src"
  codename=$(. /etc/os-release && echo "$VERSION_CODENAME")
  printf 'deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] http://deb.debian.org/debian %s main\n' \
    "$codename" >"$apt_dir/sources.list"
  set -- -o Dir::Etc::SourceList="$apt_dir/sources.list" -o Dir::Etc::SourceParts=/dev/null \
    -o Dir::State::Lists="$apt_dir/lists" -o Dir::Cache="$apt_dir/cache" -o Debug::NoLocking=1 \
    -o APT::Sandbox::User=root
  if [ "$apt_updated" = no ]; then
    apt-get "$@" update -qq
    apt_updated=yes
  fi
  (cd "$deps/src" && rm -rf "$package"-* && apt-get "$@" source -qq "$package")
}

# expat from its source package.
if [ ! -f "$prefix/lib/libexpat.a" ]; then
  debian_source expat
  expat_src=$(find "$deps/src" -maxdepth 1 -type d -name 'expat-*' | head -1)
  # Configured as Debian configures it, with autoreconf and the configure script:
  # Debian's patches expect the settings that script writes.
  (cd "$expat_src/expat" && ./buildconf.sh && ./configure -q --host=x86_64-w64-mingw32 CC=x86_64-w64-mingw32-gcc-posix \
    --prefix="$prefix" --disable-shared --enable-static --without-xmlwf --without-examples \
    --without-tests --without-docbook && make -s -j "$jobs" && make -s install) >/dev/null
fi

# Google Benchmark from its source package, for the benchmarks run once under wine.
if [ ! -f "$prefix/lib/libbenchmark.a" ]; then
  debian_source benchmark
  benchmark_src=$(find "$deps/src" -maxdepth 1 -type d -name 'benchmark-*' | head -1)
  # Its version as Debian's rules give it: the sources carry no Git tags to read it from.
  cmake -S "$benchmark_src" -B "$deps/build-benchmark" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DGIT_VERSION="${benchmark_src##*/benchmark-}" \
    -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_INSTALL_PREFIX="$prefix" -DBENCHMARK_ENABLE_TESTING=OFF \
    -DBENCHMARK_ENABLE_GTEST_TESTS=OFF -DBENCHMARK_ENABLE_WERROR=OFF -DBENCHMARK_ENABLE_LTO=OFF >/dev/null
  cmake --build "$deps/build-benchmark" -j "$jobs"
  cmake --install "$deps/build-benchmark" >/dev/null
fi

# GoogleTest from the sources Debian installs with the googletest package.
if [ ! -f "$prefix/lib/libgtest.a" ]; then
  cmake -S /usr/src/googletest -B "$deps/build-gtest" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_INSTALL_PREFIX="$prefix" -DBUILD_GMOCK=OFF -Dgtest_disable_pthreads=OFF
  cmake --build "$deps/build-gtest" -j "$jobs"
  cmake --install "$deps/build-gtest" >/dev/null
fi

# nlohmann-json is headers only: Debian's package, seen from the target's prefix.
if [ ! -f "$prefix/share/cmake/nlohmann_json/nlohmann_jsonConfig.cmake" ]; then
  mkdir -p "$prefix/include" "$prefix/share/cmake"
  cp -r /usr/include/nlohmann "$prefix/include/"
  cp -r /usr/share/cmake/nlohmann_json "$prefix/share/cmake/"
fi

# wine keeps its Windows folder inside the build folder, and stays quiet; the build
# already runs the test programs under it to list their tests.
export WINEPREFIX="$out/wine" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
if [ ! -d "$WINEPREFIX" ]; then
  wineboot --init >/dev/null 2>&1 || true
  # The new Windows folder is complete only once wine's own start-up programs are gone.
  wineserver -w
fi
took "expat, GoogleTest, Google Benchmark and the wine folder"
qt=$(sh scripts/build-windows-qt.sh | tail -n 1)
took "Qt for Windows ($qt)"
gcc_dlls=$(dirname "$(x86_64-w64-mingw32-g++-posix -print-file-name=libstdc++-6.dll)")
# Qt's own dialogs in the window's languages: Debian's .qm files serve every platform.
mkdir -p "$qt/translations"
for lang in de en zh_CN ja ru; do cp /usr/share/qt6/translations/qtbase_$lang.qm "$qt/translations/"; done

# One virtual screen for every wine program from here on. Wine's desktop takes its size
# from the display its server first met, so the server starts anew on this one, and
# stays for the whole run: left to itself it quits a few seconds after its last program,
# and a program started while it is quitting is cut off with "wine client error: ...
# Connection reset by peer" before it runs a line of its own. The screen itself never
# starts anew either (-noreset): by default it resets whenever its last program leaves,
# as after every window the smoke run ends, and a program that connects while it resets
# can be refused ("Can't open display").
display=77
while [ -e "/tmp/.X$display-lock" ]; do display=$((display + 1)); done
Xvfb ":$display" -screen 0 1920x1080x24 -nolisten tcp -noreset >/dev/null 2>&1 &
xvfb=$!
trap 'wineserver -k 2>/dev/null || true; kill $xvfb 2>/dev/null || true' EXIT
export DISPLAY=":$display"
sleep 1
wineserver -k 2>/dev/null || true
wineserver -w
wineserver -p
# wine's own background programs start with the first program and then live as long as
# the server; started here, they hold none of the build's or ctest's pipes open.
wine cmd /c exit </dev/null >/dev/null 2>&1
# A smoke run that stopped half-way through its scaled starts leaves the prefix at 125 or
# 150 %: the window's size tests measure at 100 %.
wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d 96 /f >/dev/null 2>&1
# Test programs find Qt's and the runtime's DLLs through wine's search path.
WINEPATH="$(winepath -w "$qt/bin");$(winepath -w "$gcc_dlls");$(winepath -w /usr/x86_64-w64-mingw32/lib)"
export WINEPATH

cmake -S . -B "$out" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-qt.cmake" \
  -DLUNAVEX_WINDOWS_PREFIX="$prefix" -DLUNAVEX_WINDOWS_QT="$qt" -DCMAKE_PREFIX_PATH="$qt;$prefix" \
  -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
  -DZLIB_LIBRARY=/usr/x86_64-w64-mingw32/lib/libz.a -DZLIB_INCLUDE_DIR=/usr/x86_64-w64-mingw32/include \
  -DLUNAVEX_BUILD_BENCH=ON >/dev/null
cmake --build "$out" -j "$jobs"
echo "built: $out/cli/lunavex-cli.exe, $out/lunavex.exe"
took "the programs and their tests' build"

if [ "${1:-}" = "--no-tests" ]; then
  sh scripts/windows-dist.sh "$qt" --no-tests
  exit 0
fi

# Should wine itself still fail to start a test program, that program's tests are run
# once more; a test that fails by its own doing fails the second time too. The corpus
# and package checks are the Linux build's.
ctest_log="$out/ctest-wine.log"
if ! ctest --test-dir "$out" --output-on-failure -j "$jobs" -E '^(package[.]|fuzz_)' >"$ctest_log" 2>&1; then
  cat "$ctest_log"
  grep -q "wine client error" "$ctest_log" || exit 1
  echo "wine failed to start a test program; running the failed tests once more"
  ctest --test-dir "$out" --output-on-failure --rerun-failed -E '^(package[.]|fuzz_)'
else
  tail -n 3 "$ctest_log"
fi
# Qt's offscreen platform on Windows has no fonts, so the window's sizes are measured
# with its real platform on the virtual screen.
wine "$out/tests/ui/ui_widget_tests.exe" -platform windows \
  --gtest_filter='WindowFitsTest.*:ReadableTest.spawn_factors_*:ReadableTest.dragged_column_*' --gtest_brief=1
took "the tests under wine"

# The benchmarks, once, with their figures: the engine on the samples, the game data
# and a 1,000-type set, the history, the JSON readers, and the chart, the window's
# actions and its start on the virtual screen (Qt's offscreen platform has no fonts on
# Windows). The largest sets are the Linux run's (scripts/bench.sh).
run_bench() {
  program=$1
  shift
  echo "-- $program"
  status=0
  QT_QPA_PLATFORM=windows wine "$out/bench/$program.exe" --benchmark_min_time=0.05 "$@" >"$out/bench/$program.log" 2>&1 ||
    status=$?
  grep -v -e '^\*\*\*WARNING' -e 'propagateSizeHints' "$out/bench/$program.log" || true
  if [ "$status" -ne 0 ]; then
    echo "$program failed under wine (exit status $status)" >&2
    exit 1
  fi
}
run_bench engine_bench --benchmark_filter='/(samples|dw2|stress_1000)$'
run_bench visual_tags_bench
run_bench history_bench --benchmark_filter=-memory
run_bench json_bench --benchmark_filter='_reader/(1000|50000)$'
run_bench chart_bench
run_bench tabs_bench --benchmark_filter=-1000_types
run_bench app_bench
took "the benchmarks under wine"

# The game's data from a folder and into a file whose names are not ASCII, once by the
# Windows program and once by the Linux one: the two files must be the same bytes.
linux_cli="$root/build/cli/lunavex-cli"
if [ ! -x "$linux_cli" ]; then
  cmake -S . -B "$root/build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
  cmake --build "$root/build" --target lunavex-cli -j "$jobs"
fi
check="$out/identity"
rm -rf "$check"
mkdir -p "$check/Zoë ä/Daten" "$check/Ausgabe ü"
cp "$root"/tests/data/fixtures/dw2/*.xml "$check/Zoë ä/Daten/"
wine "$out/cli/lunavex-cli.exe" --source "$check/Zoë ä/Daten" --out "$check/Ausgabe ü/Mein Mod ä.xml" >"$check/windows.log"
"$linux_cli" --source "$check/Zoë ä/Daten" --out "$check/linux.xml" >"$check/linux.log"
cmp "$check/Ausgabe ü/Mein Mod ä.xml" "$check/linux.xml"
# The log names the file as it is called, whatever the console's code page.
grep -q "Mein Mod ä.xml" "$check/windows.log"
echo "windows and linux give the same $(wc -c <"$check/linux.xml") bytes for the game data"

# German text on a console (wine gives a program started on a terminal one): it reads
# as meant, where UTF-8 bytes would show garbled; to a file it goes as UTF-8 bytes.
meant="Bitte einen gültigen Quell-Ordner wählen"
LC_ALL=C.UTF-8 script -qec "stty cols 500; wine '$out/cli/lunavex-cli.exe' --source '$check/nicht da' \
  --out '$check/x.xml'" /dev/null >"$check/console.log" 2>&1 || true
wine "$out/cli/lunavex-cli.exe" --source "$check/nicht da" --out "$check/x.xml" 2>"$check/file.log" || true
if ! grep -q "$meant" "$check/console.log" || ! grep -q "$meant" "$check/file.log"; then
  echo "German text does not read as meant on a console or in a file" >&2
  exit 1
fi
echo "German text reads as meant on a console and in a file"

# Killed writers: a run killed at any moment leaves the old file or the whole new one,
# and the next run clears away the temporary file a killed run left.
killed="$check/killed"
mkdir -p "$killed"
printf old >"$killed/mod.xml"
for delay in 0.2 0.5 0.8 1.0 1.2 1.5 2.0; do
  wine "$out/cli/lunavex-cli.exe" --source "$check/Zoë ä/Daten" --out "$killed/mod.xml" >/dev/null 2>&1 &
  pid=$!
  sleep "$delay"
  kill -9 "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  if [ "$(cat "$killed/mod.xml")" != old ] && ! cmp -s "$killed/mod.xml" "$check/linux.xml"; then
    echo "a killed run left a torn file" >&2
    exit 1
  fi
done
printf '%s' "left by a killed run" >"$killed/.mod.xml.tmp-dead01"
wine "$out/cli/lunavex-cli.exe" --source "$check/Zoë ä/Daten" --out "$killed/mod.xml" >/dev/null
cmp "$killed/mod.xml" "$check/linux.xml"
if [ -n "$(find "$killed" -name '.mod.xml.tmp-*')" ]; then
  echo "temporary files of killed runs were left behind" >&2
  exit 1
fi
echo "killed runs left the old file or the new one, and nothing behind"

# Exports into mods folders that hold Unix links, which wine shows as Windows shows
# links (and acts on what they point to when asked to rename or delete one): what a
# link points to keeps every file through re-exports and another mod's export; links
# in a subfolder move with it, links at the top stay with the old folder and are named;
# a linked .lunavex-tmp is refused and never entered.
links="$check/links"
mkdir -p "$links/mods" "$links/outside/tex/deep" "$links/linked"
printf a >"$links/outside/tex/a.dds"
printf b >"$links/outside/tex/deep/b.dds"
printf s >"$links/outside/shared.dds"
export_mod() {
  wine "$out/cli/lunavex-cli.exe" --source "$check/Zoë ä/Daten" --mod-folder "$1" --mod-name "$2"
}
outside_files() { (cd "$links/outside" && find . -type f -exec md5sum {} + | sort); }
export_mod "$links/mods" M >/dev/null
mkdir -p "$links/mods/M/sub"
for at in "" sub/; do
  ln -s "$links/outside/tex" "$links/mods/M/${at}textures"
  ln -s "$links/outside/shared.dds" "$links/mods/M/${at}shared.dds"
done
before=$(outside_files)
for name in M M N; do
  export_mod "$links/mods" "$name" >>"$links/log"
  if [ "$(outside_files)" != "$before" ]; then
    echo "an export under wine changed what a link in the mod folder points to" >&2
    exit 1
  fi
done
if [ ! -L "$links/mods/M/sub/textures" ] || [ ! -L "$links/mods/M/sub/shared.dds" ] ||
  [ "$(find "$links/mods/.lunavex-tmp" -type l | wc -l)" -ne 2 ] ||
  [ "$(grep -c "Link nicht in den neuen Mod-Ordner übernommen" "$links/log")" -ne 2 ]; then
  echo "links in the mod folder are not where they belong" >&2
  exit 1
fi
ln -s "$links/outside" "$links/linked/.lunavex-tmp"
if export_mod "$links/linked" M >"$links/refused.log" 2>&1 ||
  ! grep -q "ist kein Ordner, wie ihn ein Export anlegt" "$links/refused.log" ||
  [ "$(outside_files)" != "$before" ]; then
  echo "a linked .lunavex-tmp was not refused untouched" >&2
  exit 1
fi
echo "exports under wine went through no link"

took "the command line as Windows users meet it"

sh scripts/windows-dist.sh "$qt"
