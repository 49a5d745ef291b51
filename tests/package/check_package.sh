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
if ! lintian --fail-on error "$deb" > "$work/lintian.log" 2>&1; then
  cat "$work/lintian.log"
  exit 1
fi
grep -v 'root privileges' "$work/lintian.log" || true
dpkg-deb -x "$deb" "$work/root"
"$work/root/usr/bin/lunavex-cli" --version
# The manual page is written from --help, so it knows every option.
zcat "$work/root/usr/share/man/man1/lunavex-cli.1.gz" | grep -q 'mod\\-folder'
echo "package ok: $(basename "$deb")"
