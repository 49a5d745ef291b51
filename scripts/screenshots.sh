#!/bin/sh
# Screenshots of every tab of the real window at its start size, under Xvfb.
# Usage: scripts/screenshots.sh SOURCE_FOLDER OUT_FOLDER [LANGUAGES...]
# With LUNAVEX_SHOTS_SCREEN=WxH (e.g. 1280x720) the virtual screen has that size and the
# window takes the size it chooses there; the shot is the whole screen.
# Needs a built build/lunavex, xvfb-run, xdotool and ImageMagick's import.
# Writes OUT_FOLDER/<lang>-<tab>.png; every tab but the overview after "Werte laden"
# and "Vorschau aktualisieren" (Ctrl+L, F5).
set -eu
# The screen never starts anew when its last program leaves (-noreset): each tab's
# window is ended before the next, and one started while the screen reset was refused.
if [ -z "${LUNAVEX_SHOTS_DISPLAY:-}" ]; then
  LUNAVEX_SHOTS_DISPLAY=1 exec xvfb-run -a -s "-screen 0 ${LUNAVEX_SHOTS_SCREEN:-1000x900}x24 -noreset" "$0" "$@"
fi
root=$(cd "$(dirname "$0")/.." && pwd)
source_folder=$(cd "$1" && pwd)
out=$(mkdir -p "$2" && cd "$2" && pwd)
shift 2
[ $# -gt 0 ] || set -- de en zh ja ru

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$root/build/lunavex" "$work/"

# One start per tab: the window opens on the tab its settings store names.
shoot() {
  lang=$1 tab=$2
  printf '{"language": "%s", "source_folder": "%s", "output_path": "%s/out.xml"}\n' \
    "$lang" "$source_folder" "$work" >"$work/vantis_config.json"
  rm -rf "$work/home" && mkdir -p "$work/home/Lunavex"
  printf '[window]\ntab=tab_%s\n' "$tab" >"$work/home/Lunavex/Lunavex.conf"
  HOME="$work/home" XDG_CONFIG_HOME="$work/home" "$work/lunavex" 2>/dev/null &
  pid=$!
  window=
  for _ in $(seq 100); do
    window=$(xdotool search --pid "$pid" --onlyvisible 2>/dev/null | head -1) && [ -n "$window" ] && break
    sleep 0.2
  done
  [ -n "$window" ] || { echo "no window for $lang $tab" >&2; kill "$pid"; return 1; }
  [ -n "${LUNAVEX_SHOTS_SCREEN:-}" ] || xdotool windowmove "$window" 0 0 windowsize "$window" 760 780
  sleep 1
  if [ "$tab" != overview ]; then
    xdotool windowfocus "$window" key ctrl+l F5
    sleep 1.5
  fi
  if [ -n "${LUNAVEX_SHOTS_SCREEN:-}" ]; then
    import -window root "$out/$lang-$tab-$LUNAVEX_SHOTS_SCREEN.png"
  else
    import -window root -crop 760x780+0+0 "$out/$lang-$tab.png"
  fi
  kill "$pid"
  wait "$pid" 2>/dev/null || true
}

for lang in "$@"; do
  for tab in overview stars planets moons visual; do shoot "$lang" "$tab"; done
done
