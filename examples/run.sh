#!/usr/bin/env bash
# Compresses the shipped example catalog and order form in a scratch copy of examples/ and
# shows what was written. Usage: examples/run.sh [path/to/ventax]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
ventax=$(realpath "${1:-$here/../build/ventax}")
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cp "$here"/LAMPS.TXT "$here"/ORDER.FRM "$here"/VENTREL.INI "$scratch"/
cd "$scratch"
echo "\$ ventax -c LAMPS.TXT"
"$ventax" -c LAMPS.TXT
echo "(exit status $?)"
echo "\$ ventax -c ORDER.FRM -t4"
"$ventax" -c ORDER.FRM -t4
echo "(exit status $?)"
echo
echo "Files written:"
ls -l
echo
echo "ventrel.tl:"; cat -v ventrel.tl
echo "ventrel.fm:"; cat -v ventrel.fm
echo
echo "LAMPS.vx, first bytes:"
od -A d -t x1 LAMPS.vx | head -n 4
echo
echo "LAMPS.TXT after tab expansion (first 4 lines):"
head -n 4 LAMPS.TXT | cat -v
