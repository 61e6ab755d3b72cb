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
# Runs one command and shows its exit status; a failing command does not stop the script.
run() {
  echo "\$ ventax $*"
  local status=0
  "$ventax" "$@" || status=$?
  echo "(exit status $status)"
}
run -c LAMPS.TXT
run -c ORDER.FRM -t4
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
