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
# The file installed is what the program prints, and shellcheck finds nothing in it.
"$prefix/bin/ventax" --completion=bash | cmp - "$completion"
if command -v shellcheck >/dev/null; then shellcheck -s bash "$completion"; fi
work=$(mktemp -d)
trap 'rm -rf "$prefix" "$work"' EXIT
mkdir "$work/shop"
touch "$work/LAMPS.TXT" "$work/order.frm" "$work/lamps.vx" "$work/BULBS.VX" "$work/items.csv" \
  "$work/old.asc" "$work/notes.md"
# complete DIR FORMAT WORDS...: the completion of the last word, in DIR, each offer printed in
# FORMAT.
complete_in() {
  local dir=$1 format=$2
  shift 2
  (cd "$dir" && bash -c '
    source "$1"
    format=$2
    shift 2
    complete -p ventax >/dev/null || exit 1
    COMP_WORDS=("$@")
    COMP_CWORD=$(($# - 1))
    _ventax
    [ ${#COMPREPLY[@]} -eq 0 ] || printf "$format" "${COMPREPLY[@]}"' completion "$completion" "$format" "$@")
}
check() {
  local expected=$1
  shift
  local got
  got=$(complete_in "$work" '%s\n' "$@" | sort | tr "\n" " ")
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
# Option values, in either form.
check "cp1252 cp437 " ventax --export LAMPS --csv --encoding = cp
check "latin-1 latin1 " ventax --expand LAMPS --encoding=lat
check "tab " ventax --import items.csv --csv --delimiter = t
check "number " ventax --export LAMPS --csv --price = n
check "N,D,1 N,D,10 N,D,11 N,D,12 " ventax --import items.csv --marks = N,D,1
check "X " ventax --import items.csv --marks = X
check "LAMPS.TXT " ventax --export LAMPS --output LA
check "" ventax --export LAMPS --title = L
# Any name is offered whole, a line break in it included; after "--" a word that begins with
# '-' is a name.
odd=$(mktemp -d)
trap 'rm -rf "$prefix" "$work" "$odd"' EXIT
touch "$odd/two"$'\n'"lines.txt" "$odd/-sa.txt" "$odd/-so.asc"
[ "$(complete_in "$odd" '[%s]' ventax -c t)" = "[two"$'\n'"lines.txt]" ] ||
  { echo "a name with a line break"; exit 1; }
[ "$(complete_in "$odd" '[%s]' ventax --check -- -)" = "[-sa.txt]" ] ||
  { echo "a name after --"; exit 1; }
[ "$(complete_in "$odd" '[%s]' ventax --import -- -s)" = "[-so.asc]" ] ||
  { echo "an import's name after --"; exit 1; }
# A name is offered after an escaped blank, an opening quotation mark or a closed one, as the
# file name and as an option's value; nothing in the typed word is run.
touch "$odd/my file.txt" "$odd/my \$(touch ran).txt"
for typed in 'my\ f' '"my f' "'my f" 'm"y "f' "my' 'f"; do
  for line in "ventax -c" "ventax --export LAMPS --output ="; do
    # shellcheck disable=SC2086 # the command line's words
    got=$(complete_in "$odd" '[%s]' $line "$typed")
    [ "$got" = "[my file.txt]" ] || { echo "after '$line $typed': got '$got'"; exit 1; }
  done
done
got=$(complete_in "$odd" '[%s]' ventax -c 'my\ \$')
[ "$got" = "[my \$(touch ran).txt]" ] && [ ! -e "$odd/ran" ] || { echo "a name with \$(...): '$got'"; exit 1; }
# compgen sees the same through the completion function.
[ "$(cd "$work" && bash -c 'source "$1"; COMP_WORDS=(ventax --qu); COMP_CWORD=1
  compgen -W "$(_ventax; echo "${COMPREPLY[@]}")" -- --q' completion "$completion")" = "--quiet" ]
echo "installed and formatted"
