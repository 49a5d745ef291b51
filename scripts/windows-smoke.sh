#!/bin/sh
# The Windows downloads tried as a user would, under wine on a virtual screen:
# - the zip unpacked into a folder with non-ASCII letters: lunavex.exe shows its window
#   within 15 s; with a configuration on the game data beside it, Ctrl+G writes the
#   bytes the Linux program writes; a screenshot in German and one in Chinese; at 125 %
#   and 150 % scaling (in Chinese, the language left) the window is larger and inside
#   the screen (screenshots); each start prints its time to the window;
# - the installer run silently: the installed window starts and keeps its settings in
#   %APPDATA%\Lunavex, and the silent uninstaller leaves nothing of the program.
# Run by scripts/windows-dist.sh with the zip and the installer.
#
# Usage: sh scripts/windows-smoke.sh ZIP SETUP
set -eu
cd "$(dirname "$0")/.."
root=$(pwd)
zip_file=$1
setup=$2
: "${WINEPREFIX:?run through scripts/build-windows.sh}"
: "${DISPLAY:?run through scripts/windows-dist.sh, which gives wine a virtual screen}"
check="$root/build-windows/smoke"
rm -rf "$check"
mkdir -p "$check"

# Wine's own fonts are not installed: its dialog fonts fall back to DejaVu Sans, its
# fixed-width font (the log's) to DejaVu Sans Mono.
for face in Tahoma "MS Shell Dlg" "MS Shell Dlg 2" "Segoe UI" "MS Sans Serif"; do
  wine reg add 'HKCU\Software\Wine\Fonts\Replacements' /v "$face" /t REG_SZ /d "DejaVu Sans" /f >/dev/null 2>&1
done
wine reg add 'HKCU\Software\Wine\Fonts\Replacements' /v "Courier New" /t REG_SZ /d "DejaVu Sans Mono" /f >/dev/null 2>&1
# A first start: no window state kept by an earlier run.
wine reg delete 'HKCU\Software\Lunavex\Lunavex' /f >/dev/null 2>&1 || true


# Waits up to $1 seconds for a window whose title holds "Lunavex", looking every 100 ms
# (the time to the window is measured by it: looking more often slows the start it
# measures, each look being a program of its own that asks the screen for every window);
# prints its id.
wait_window() {
  looks=0
  while [ "$looks" -lt $(($1 * 10)) ]; do
    id=$(xdotool search --onlyvisible --name "Lunavex" 2>/dev/null | head -n 1 || true)
    if [ -n "$id" ]; then
      echo "$id"
      return 0
    fi
    sleep 0.1
    looks=$((looks + 1))
  done
  return 1
}

# What wine itself takes to start a Windows program that does nothing, beside the times
# to the window below.
started=$(date +%s%N)
wine cmd /c exit >/dev/null 2>&1 || true
echo "wine ran a program that does nothing in $((($(date +%s%N) - started) / 1000000)) ms" >&2

# Starts the window of folder $1 in the background and waits for it; prints the id.
# The time from the start to the window shown is printed with $2 (which start it is:
# the language and scale change what the start does) and its verdict against one
# second: the prefix is booted and its server kept running (scripts/build-windows.sh).
start_window() {
  started=$(date +%s%N)
  (cd "$1" && wine ./lunavex.exe >/dev/null 2>&1) &
  if ! id=$(wait_window 15); then
    echo "lunavex.exe in $1 showed no window within 15 s" >&2
    exit 1
  fi
  ms=$((($(date +%s%N) - started) / 1000000))
  if [ "$ms" -lt 1000 ]; then verdict="meets"; else verdict="MISSES"; fi
  echo "window shown $ms ms after lunavex.exe started ($2; $verdict the < 1 s target)" >&2
  echo "$id"
}

# Ends every Windows program of the run, keeping the wine server. A killed program's
# window may stay on the screen a moment: the next start must not take it for its own
# (it would be timed at a few milliseconds and measured at the old size).
stop_windows() {
  wine taskkill /f /im lunavex.exe >/dev/null 2>&1 || true
  looks=0
  while xdotool search --onlyvisible --name "Lunavex" >/dev/null 2>&1; do
    looks=$((looks + 1))
    if [ "$looks" -ge 100 ]; then
      echo "a killed lunavex.exe still shows its window after 10 s" >&2
      exit 1
    fi
    sleep 0.1
  done
  sleep 1
}

json_path() { winepath -w "$1" | sed 's/\\/\\\\/g'; }

# The unpacked zip, the game data and the output in folders with non-ASCII names.
unpacked="$check/Programme ä 月"
mkdir -p "$unpacked" "$check/Spiel ö/data" "$check/Ausgabe é"
unzip -q "$zip_file" -d "$unpacked"
app=$(find "$unpacked" -mindepth 1 -maxdepth 1 -type d | head -n 1)
cp "$root"/tests/data/fixtures/dw2/*.xml "$check/Spiel ö/data/"
target="$check/Ausgabe é/OrbTypes_zorvek.xml"
"$root/build/cli/lunavex-cli" --source "$check/Spiel ö/data" --out "$check/linux.xml" >/dev/null

for lang in de zh; do
  printf '{\n  "language": "%s",\n  "source_folder": "%s",\n  "output_path": "%s"\n}' "$lang" \
    "$(json_path "$check/Spiel ö/data")" "$(json_path "$target")" >"$app/vantis_config.json"
  id=$(start_window "$app" "$lang, from the zip")
  sleep 3
  rm -f "$target"
  xdotool windowfocus --sync "$id" key --clearmodifiers ctrl+g
  waited=0
  while [ ! -s "$target" ] && [ "$waited" -lt 60 ]; do sleep 1; waited=$((waited + 1)); done
  sleep 2
  cmp "$target" "$check/linux.xml"
  echo "Ctrl+G in the $lang Windows window wrote the Linux program's $(wc -c <"$target") bytes"
  # The window with the log of its build, as a user sees it once the message that
  # the file was written is closed.
  waited=0
  while [ "$waited" -lt 20 ]; do
    box=$(xdotool search --onlyvisible --name '.' 2>/dev/null | grep -vx "$id" | head -n 1 || true)
    [ -n "$box" ] || break
    xdotool windowfocus --sync "$box" >/dev/null 2>&1 || true
    xdotool key --clearmodifiers Return >/dev/null 2>&1 || true
    sleep 1
    waited=$((waited + 1))
  done
  # With no window manager nothing repaints where the message was: showing the window
  # again does.
  xdotool mousemove 0 0 windowunmap --sync "$id" windowmap --sync "$id"
  sleep 2
  import -window "$id" "$check/windows-$lang.png"
  stop_windows
done
echo "screenshots: $check/windows-de.png, $check/windows-zh.png"

# High DPI as on Windows laptops: at 125 % and 150 % (wine's LogPixels 120 and 144) the
# window scales its text and widgets and comes up inside the screen.
screen=$(xdotool getdisplaygeometry)
screen_width=${screen% *}
screen_height=${screen#* }
wine reg delete 'HKCU\Software\Lunavex\Lunavex' /f >/dev/null 2>&1 || true
for dpi in 120 144; do
  wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$dpi" /f >/dev/null 2>&1
  id=$(start_window "$app" "$lang at $((dpi * 100 / 96)) %")
  sleep 3
  eval "$(xdotool getwindowgeometry --shell "$id")"
  if [ "$WIDTH" -le 760 ] || [ $((X + WIDTH)) -gt "$screen_width" ] || [ $((Y + HEIGHT)) -gt "$screen_height" ]; then
    echo "at $((dpi * 100 / 96)) % the window is ${WIDTH} x ${HEIGHT} at ${X},${Y}: not scaled or not inside the screen" >&2
    exit 1
  fi
  echo "at $((dpi * 100 / 96)) % the window is ${WIDTH} x ${HEIGHT} at ${X},${Y} on ${screen_width} x ${screen_height}"
  import -window "$id" "$check/windows-$lang-$((dpi * 100 / 96)).png"
  stop_windows
done
wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d 96 /f >/dev/null 2>&1
echo "screenshots: $check/windows-$lang-125.png, $check/windows-$lang-150.png"

# The installer, silently, per user.
wine "$setup" /S >/dev/null 2>&1
installed=$(find "$WINEPREFIX/drive_c/users" -path '*/Programs/Lunavex' -type d | head -n 1)
[ -n "$installed" ] && [ -f "$installed/lunavex.exe" ] && [ -f "$installed/uninstall.exe" ] \
  || { echo "the installer put no lunavex.exe into the user's programs folder" >&2; exit 1; }
find "$WINEPREFIX/drive_c" -name 'Lunavex.lnk' | grep -q . || { echo "no Start-menu entry" >&2; exit 1; }
id=$(start_window "$installed" "installed, its first start")
xdotool windowfocus --sync "$id" key --clearmodifiers ctrl+q
sleep 3
stop_windows
settings=$(find "$WINEPREFIX/drive_c/users" -path '*/AppData/Roaming/Lunavex/vantis_config.json' | head -n 1)
[ -n "$settings" ] || { echo "the installed window kept no settings in %APPDATA%\\Lunavex" >&2; exit 1; }
[ ! -e "$installed/vantis_config.json" ] || { echo "the installed window wrote its settings beside itself" >&2; exit 1; }

# The uninstaller copies itself away and works from there: wait for the folder to go.
wine "$installed/uninstall.exe" /S >/dev/null 2>&1
waited=0
while [ -e "$installed" ] && [ "$waited" -lt 30 ]; do sleep 1; waited=$((waited + 1)); done
[ ! -e "$installed" ] || { echo "the uninstaller left $(find "$installed" | head -n 5)" >&2; exit 1; }
! find "$WINEPREFIX/drive_c" -name 'Lunavex.lnk' | grep -q . || { echo "the Start-menu entry stayed" >&2; exit 1; }
! wine reg query 'HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Lunavex' >/dev/null 2>&1 \
  || { echo "the uninstall entry stayed in the registry" >&2; exit 1; }
[ -f "$settings" ] || { echo "the uninstaller removed the user's settings" >&2; exit 1; }
echo "installed, started and uninstalled silently; the user's settings stayed"
