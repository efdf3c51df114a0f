#!/usr/bin/env bash
# `make install` and `make uninstall` into a staging folder (DESTDIR), as a packager runs them:
#   check-install.sh BUILD_DIR
# The command-line tool and its manual page land under the prefix, the tool runs from there, and
# uninstall takes both away again.
set -uo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=$1
dest=$(mktemp -d)
trap 'rm -rf "$dest"' EXIT
prefix=/usr
status=0
fail() {
  echo "install: $*" >&2
  status=1
}

# The README's packaging line, `make install PREFIX=/usr DESTDIR=...`, into a staging folder of
# our own; a tree built elsewhere is installed with the same call the Makefile makes.
if [ "$build" -ef "$root/build/linux" ]; then
  make -s -C "$root" install PREFIX="$prefix" DESTDIR="$dest" >/dev/null || fail "make install failed"
else
  DESTDIR=$dest cmake --install "$build" --prefix "$prefix" --strip >/dev/null || fail "cmake --install failed"
fi
cli=$dest$prefix/bin/trailcast-cli
page=$dest$prefix/share/man/man1/trailcast-cli.1
version=$(sed -n 's/^#define TRAILCAST_VERSION "\(.*\)"$/\1/p' "$root/res/Version.h")
[ -x "$cli" ] || fail "$cli is missing"
readelf -S "$cli" 2>/dev/null | grep -q '\.symtab' && fail "$cli is installed with its symbols"
[ "$("$cli" --version 2>&1)" = "trailcast-cli $version" ] || fail "trailcast-cli --version is not $version"
[ -f "$page" ] || fail "$page is missing"
grep -q '^\.TH TRAILCAST-CLI "1"' "$page" || fail "$page is not a section 1 manual page"
warnings=$(groff -man -Tutf8 -ww -z "$page" 2>&1)
[ -z "$warnings" ] || fail "$page: $warnings"
text=$(groff -man -Tascii -P-cbou "$page" 2>/dev/null)
# The usage line stands alone as the synopsis, not run into the prose after it.
grep -qE '^SYNOPSIS' <<<"$text" || fail "$page has no synopsis"
grep -qE '^ +trailcast-cli \[OPTIONS\] TRACKFILE$' <<<"$text" || fail "$page does not show the usage alone"
for example in '--delay 500' '--tcp 10110' '--sentences standard' '--loop 2'; do
  tr -s ' ' <<<"$text" | grep -q -- "trailcast-cli .*$example" || fail "$page has no example of $example"
done
grep -q '^EXIT STATUS' <<<"$text" || fail "$page has no exit status section"

make -s -C "$root" uninstall DESTDIR="$dest" PREFIX="$prefix" >/dev/null || fail "make uninstall failed"
[ -e "$cli" ] && fail "make uninstall left $cli"
[ -e "$page" ] && fail "make uninstall left $page"
[ $status -eq 0 ] && echo "Installed and uninstalled trailcast-cli $version and its manual page"
exit $status
