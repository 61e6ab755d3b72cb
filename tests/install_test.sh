#!/usr/bin/env bash
# `cmake --install` puts the program and its manual page under the prefix, and the page is
# well-formed enough for man to format it without a warning.
set -euo pipefail
build=$1
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null
test -x "$prefix/bin/ventax"
test -f "$prefix/share/man/man1/ventax.1"
"$prefix/bin/ventax" --version | grep -q '^ventax [0-9]*\.[0-9]*\.[0-9]*$'
if command -v groff >/dev/null; then
  warnings=$(groff -man -Tutf8 -ww -z "$prefix/share/man/man1/ventax.1" 2>&1)
  if [ -n "$warnings" ]; then echo "$warnings"; exit 1; fi
fi
echo "installed and formatted"
