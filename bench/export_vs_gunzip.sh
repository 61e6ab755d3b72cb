#!/usr/bin/env bash
# Times the export of a catalog in layout 1, without a terminal, against gzip -dc of the same
# text compressed with gzip -6: whole processes, median of 5 runs each, and peak memory, for a
# catalog of about 20 MB and one of about 2 MB (memory must not grow with the catalog). The
# standard form (--csv, UTF-8) is timed beside layout 1; it is meant to stay within 1.2x of it.
#
#   bench/export_vs_gunzip.sh [build-dir]      (default: build-bench, configured if missing)
#
# The catalog is real text from this machine (copyright files, C headers) with a heading line
# every six lines, compressed by `ventax -c manual.txt` (the manual has no line limit).
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=$(realpath -m "${1:-$root/build-bench}")
size=${VENTAX_BENCH_SIZE:-20000000}
runs=5
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S "$root" -B "$build" -DVENTAX_TESTS=OFF > /dev/null
fi
cmake --build "$build" -j2 --target ventax > /dev/null
ventax=$build/ventax

# A catalog source text of about `1` bytes in directory `2`, compressed there as manual.vx, and
# the same text as text.gz.
make_catalog() {
  local bytes=$1 dir=$2
  mkdir -p "$dir"
  {
    cat /usr/share/doc/*/copyright 2> /dev/null || true
    find /usr/include -name '*.h' -print0 2> /dev/null | sort -z | xargs -0 cat 2> /dev/null || true
  } | head -c "$bytes" | tr -d '\r' \
    | awk 'BEGIN { print "Manual" }
           { if ((NR - 1) % 6 == 0) printf "~N%d Heading %d 1.00\n", NR, NR; sub(/^~/, "-"); print }' \
    | sed 's/$/\r/' > "$dir/manual.txt"
  (cd "$dir" && env -u TERM "$ventax" -c manual.txt > /dev/null)
  gzip -6 -c "$dir/manual.txt" > "$dir/text.gz"
  rm -f "$dir/manual.txt" "$dir/ventrel.tl"
}

# Wall seconds and peak resident memory in KB of a command.
measure() {
  local out=$scratch/measure.txt
  /usr/bin/time -f '%e %M' -o "$out" "$@" > /dev/null 2>&1 || true
  cat "$out" | tail -n 1
}

median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

bench() {
  local dir=$1
  : > "$scratch/ours.txt"
  : > "$scratch/csv.txt"
  : > "$scratch/gzip.txt"
  for _ in $(seq "$runs"); do
    (cd "$dir" && measure env -u TERM "$ventax" -e manual < /dev/null) >> "$scratch/ours.txt"
    (cd "$dir" && measure env -u TERM "$ventax" -e manual --csv < /dev/null) >> "$scratch/csv.txt"
    (cd "$dir" && measure sh -c 'exec gzip -dc text.gz > text.out') >> "$scratch/gzip.txt"
  done
  local ours ours_rss csv csv_rss gz gz_rss
  ours=$(cut -d' ' -f1 "$scratch/ours.txt" | median)
  csv=$(cut -d' ' -f1 "$scratch/csv.txt" | median)
  csv_rss=$(cut -d' ' -f2 "$scratch/csv.txt" | sort -n | tail -1)
  ours_rss=$(cut -d' ' -f2 "$scratch/ours.txt" | sort -n | tail -1)
  gz=$(cut -d' ' -f1 "$scratch/gzip.txt" | median)
  gz_rss=$(cut -d' ' -f2 "$scratch/gzip.txt" | sort -n | tail -1)
  echo "catalog: $(stat -c %s "$dir/manual.vx") bytes compressed, $(stat -c %s "$dir/text.out") bytes of text, $(stat -c %s "$dir/manual.asc") bytes exported"
  echo "  ventax -e manual (no terminal): median ${ours} s, peak RSS ${ours_rss} KB"
  echo "  ventax -e manual --csv:         median ${csv} s, peak RSS ${csv_rss} KB"
  echo "  gzip -dc:                       median ${gz} s, peak RSS ${gz_rss} KB"
  echo "  standard form: $(awk -v a="$csv" -v b="$ours" 'BEGIN { if (b > 0) printf "%.2f", a / b; else print "?" }')x the time of layout 1"
  echo "  ratio: $(awk -v a="$ours" -v b="$gz" 'BEGIN { if (b > 0) printf "%.2f", a / b; else print "?" }')x the time of gzip -dc"
}

make_catalog "$size" "$scratch/big"
make_catalog $((size / 10)) "$scratch/small"
bench "$scratch/big"
bench "$scratch/small"
