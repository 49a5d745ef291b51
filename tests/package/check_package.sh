#!/bin/sh
# Makes the Debian package from the build tree in $1 and checks it: exactly the
# files of files.txt, no lintian error, and the packaged command line starts.
set -eu
build="$1"
here="$(cd "$(dirname "$0")" && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cd "$build"
cpack -G DEB -B "$work/out" > "$work/cpack.log" 2>&1 || { cat "$work/cpack.log"; exit 1; }
deb="$(ls "$work"/out/lunavex_*.deb)"
dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { print $6 }' | sort > "$work/files.txt"
sort "$here/files.txt" | diff -u - "$work/files.txt"
if ! lintian --display-info --fail-on error "$deb" > "$work/lintian.log" 2>&1; then
  cat "$work/lintian.log"
  exit 1
fi
grep -v -e 'root privileges' -e '^I: ' "$work/lintian.log" || true
# The programs are built with the hardening Debian's own packages get.
if grep -E 'hardening-no-(bindnow|fortify-functions|relro)' "$work/lintian.log"; then
  echo "the programs lack hardening"
  exit 1
fi
dpkg-deb -x "$deb" "$work/root"
"$work/root/usr/bin/lunavex-cli" --version
# Hints too: two main categories, for example, show the entry twice in some menus.
hints="$(desktop-file-validate "$work/root/usr/share/applications/lunavex.desktop" 2>&1)" || true
[ -z "$hints" ] || { echo "$hints"; exit 1; }
# The manual page is written from --help, so it knows every option.
man="$work/root/usr/share/man/man1/lunavex-cli.1.gz"
zcat "$man" | grep -q 'mod\\-folder'
# Each usage form stands on a line of its own.
forms="$(MANWIDTH=200 man -l "$man" 2>/dev/null | sed -n '/^SYNOPSIS/,/^DESCRIPTION/p' | grep -c '^ *lunavex-cli --')"
[ "$forms" -eq 3 ] || { echo "manual page: $forms usage lines in SYNOPSIS, want 3"; exit 1; }
echo "package ok: $(basename "$deb")"
