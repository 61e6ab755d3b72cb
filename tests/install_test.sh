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
# The bash completion: registered for ventax, and the files each command takes.
completion="$prefix/share/bash-completion/completions/ventax"
test -f "$completion"
work=$(mktemp -d)
trap 'rm -rf "$prefix" "$work"' EXIT
mkdir "$work/shop"
touch "$work/LAMPS.TXT" "$work/order.frm" "$work/lamps.vx" "$work/BULBS.VX" "$work/items.csv" \
  "$work/old.asc" "$work/notes.md"
check() {
  local expected=$1
  shift
  local got
  got=$(cd "$work" && bash -c '
    source "$1"
    shift
    complete -p ventax >/dev/null || exit 1
    COMP_WORDS=("$@")
    COMP_CWORD=$(($# - 1))
    _ventax
    printf "%s\n" "${COMPREPLY[@]}" | sort | tr "\n" " "' completion "$completion" "$@")
  if [ "$got" != "$expected" ]; then
    echo "completion of '$*': got '$got', expected '$expected'"
    exit 1
  fi
}
[ "$(bash -c 'source "$1"; complete -p ventax' completion "$completion")" = "complete -F _ventax ventax" ]
check "LAMPS.TXT order.frm shop " ventax -c ""
check "LAMPS.TXT order.frm shop " ventax --compress a.txt ""
check "BULBS lamps shop " ventax -E ""
check "BULBS lamps shop " ventax --expand ""
check "BULBS lamps shop " ventax --export ""
check "items.csv old.asc shop " ventax /i ""
check "items.csv old.asc shop " ventax --import items.csv --compress ""
check "--expand --export " ventax --ex
check "-sa -so " ventax -s
check "LAMPS.TXT " ventax --output = LA
check "BULBS.VX LAMPS.TXT items.csv lamps.vx notes.md old.asc order.frm shop " ventax ""
# compgen sees the same through the completion function.
[ "$(cd "$work" && bash -c 'source "$1"; COMP_WORDS=(ventax --qu); COMP_CWORD=1
  compgen -W "$(_ventax; echo "${COMPREPLY[@]}")" -- --q' completion "$completion")" = "--quiet" ]
echo "installed and formatted"
