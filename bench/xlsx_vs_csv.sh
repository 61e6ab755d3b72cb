#!/usr/bin/env bash
# The workbook form against the standard CSV form, as whole processes: CPU seconds (user +
# system) and peak memory, median of 5 runs each, for a catalog of about 16 MB of text.
# - ventax --export manual --xlsx   against   ventax --export manual --csv   (meant: at most 3x)
# - ventax --export manual --xlsx   against   ssconvert manual.csv manual.xlsx (the same data,
#   converted by gnumeric; meant: far below)
# - ventax --import manual.xlsx --xlsx   against   ventax --import manual.csv --csv --header
#   (meant: at most 3x)
# Peak memory is meant to stay flat (under 16 MB).
#
#   bench/xlsx_vs_csv.sh [build-dir]      (default: build-bench, configured if missing)
#
# The catalog is real text from this machine (copyright files, C headers) with a heading line
# every six lines, prices in two forms and lines cut to 79 characters (so that the import takes
# every item), compressed by `ventax -c manual.txt` (the manual
# has no line limit).
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=$(realpath -m "${1:-$root/build-bench}")
size=${VENTAX_BENCH_SIZE:-16000000}
runs=5
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S "$root" -B "$build" -DVENTAX_TESTS=OFF > /dev/null
fi
cmake --build "$build" -j2 --target ventax > /dev/null
ventax=$build/ventax

dir=$scratch/work
mkdir -p "$dir"
printf '%724s' '' | tr ' ' '\0' > "$dir/ventrel.ini"
{
  cat /usr/share/doc/*/copyright 2> /dev/null || true
  find /usr/include -name '*.h' -print0 2> /dev/null | sort -z | xargs -0 cat 2> /dev/null || true
} | head -c "$size" | tr -d '\r' | tr -c '\n -~' ' ' | cut -c1-79 \
  | awk 'BEGIN { print "Manual" }
         { if ((NR - 1) % 6 == 0) {
             p = NR % 3 == 0 ? sprintf("%d,%03d.95", NR % 9 + 1, NR % 1000) : sprintf("%d.%02d", NR % 500, NR % 100)
             printf "~N%d Heading %d %s\n", NR, NR, p
           }
           sub(/^~/, "-"); print }' \
  | sed 's/$/\r/' > "$dir/manual.txt"
(cd "$dir" && env -u TERM "$ventax" -c manual.txt > /dev/null)
rm -f "$dir/manual.txt" "$dir/ventrel.tl"

# CPU seconds (user + system) and peak resident memory in KB of a command run in $dir.
measure() {
  local out=$scratch/measure.txt
  (cd "$dir" && /usr/bin/time -f '%U %S %M' -o "$out" "$@" > /dev/null 2>&1) || true
  awk '{ printf "%.2f %d\n", $1 + $2, $3 }' "$out" | tail -n 1
}
median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
peak() { sort -n | tail -n 1; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (b > 0) printf "%.2f", a / b; else print "?" }'; }

names="export_xlsx export_csv ssconvert import_xlsx import_csv"
for name in $names; do : > "$scratch/$name"; done
(cd "$dir" && env -u TERM "$ventax" --export manual --csv --force --output=manual.csv --quiet)
(cd "$dir" && env -u TERM "$ventax" --export manual --xlsx --force --output=manual.xlsx --quiet)
for _ in $(seq "$runs"); do
  measure env -u TERM "$ventax" --export manual --xlsx --force --output=out.xlsx >> "$scratch/export_xlsx"
  measure env -u TERM "$ventax" --export manual --csv --force --output=out.csv >> "$scratch/export_csv"
  measure ssconvert manual.csv gnumeric.xlsx >> "$scratch/ssconvert"
  rm -f "$dir/gnumeric.xlsx"
  measure env -u TERM "$ventax" --import manual.xlsx --xlsx --force --quiet >> "$scratch/import_xlsx"
  measure env -u TERM "$ventax" --import manual.csv --csv --header --force --quiet >> "$scratch/import_csv"
done
echo "catalog: $(stat -c %s "$dir/manual.vx") bytes compressed, $(stat -c %s "$dir/manual.csv") bytes as CSV, $(stat -c %s "$dir/manual.xlsx") bytes as a workbook"
for name in $names; do
  printf '  %-12s median %s s CPU, peak RSS %s KB\n' "$name" "$(cut -d' ' -f1 "$scratch/$name" | median)" "$(cut -d' ' -f2 "$scratch/$name" | peak)"
done
m() { cut -d' ' -f1 "$scratch/$1" | median; }
echo "  export --xlsx / export --csv:   $(ratio "$(m export_xlsx)" "$(m export_csv)")x"
echo "  export --xlsx / ssconvert:      $(ratio "$(m export_xlsx)" "$(m ssconvert)")x"
echo "  import --xlsx / import --csv:   $(ratio "$(m import_xlsx)" "$(m import_csv)")x"
