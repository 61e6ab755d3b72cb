#!/usr/bin/env bash
# Runs the commands that need no window on the shipped examples, in a scratch copy of
# examples/: checks and compresses the catalog and the order form, exports the catalog (its
# password from standard input) in layout 2 and as standard CSV, gives its text back, and
# imports the delimited file without a window. Shows what was written. Usage: examples/run.sh [path/to/ventax]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
ventax=$(realpath "${1:-$here/../build/ventax}")
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cp "$here"/LAMPS.TXT "$here"/ORDER.FRM "$here"/VENTREL.INI "$scratch"/
cp "$here"/LAMPS.ASC "$scratch"/ITEMS.ASC
cd "$scratch"
# Runs one command and shows its exit status; a failing command does not stop the script.
run() {
  echo "\$ ventax $*"
  local status=0
  "$ventax" "$@" || status=$?
  echo "(exit status $status)"
}
run --check LAMPS.TXT
run -c LAMPS.TXT
run -c ORDER.FRM -t4
echo lumen | run -e LAMPS -o
echo lumen | run --export LAMPS --csv --output=LAMPS.csv
echo lumen | run --expand LAMPS --output=LAMPS.BACK
run -i ITEMS.ASC --marks=N,D,P,1,2 --title="Lamps from a spreadsheet"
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
echo
echo "LAMPS.asc (layout 2, first 2 records):"
head -n 2 LAMPS.asc | cat -v
echo
echo "LAMPS.csv (the standard form, first 2 records after its header):"
head -n 3 LAMPS.csv | cat -v
echo
echo "LAMPS.BACK, the text LAMPS.vx gives back, is LAMPS.TXT byte for byte:"
cmp LAMPS.BACK LAMPS.TXT && echo "identical"
echo
echo "ITEMS.txt, imported:"
cat -v ITEMS.txt
