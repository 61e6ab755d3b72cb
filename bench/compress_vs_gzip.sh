#!/usr/bin/env bash
# Times the catalog compressor against gzip -6 on about 50 MB of real text from this machine
# (copyright files, C headers, manual pages), median of 5 runs each, and reports peak memory.
#
#   bench/compress_vs_gzip.sh [build-dir]      (default: build-bench, configured if missing)
#
# When the ventax binary of the build has the -c command, `ventax -c manual.frm` is timed in a
# scratch directory on a fresh copy of the file each run; otherwise a small driver that runs
# the encoder alone from file to file stands in for it.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=$(realpath -m "${1:-$root/build-bench}")
size=${VENTAX_BENCH_SIZE:-50000000}
runs=5
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S "$root" -B "$build" -DVENTAX_TESTS=OFF > /dev/null
fi
make -C "$build" -j2 ventax > /dev/null

# The test file: real text, whatever the machine has, cut to the size.
text=$scratch/text.bin
{
  cat /usr/share/doc/*/copyright 2> /dev/null || true
  find /usr/include -name '*.h' -print0 2> /dev/null | sort -z | xargs -0 cat 2> /dev/null || true
  find /usr/share/man -name '*.gz' -print0 2> /dev/null | sort -z | xargs -0 zcat 2> /dev/null || true
} | head -c "$size" > "$text" || true
echo "test file: $(stat -c %s "$text") bytes"

# Peak resident memory of a command in KB, and its wall time in seconds.
measure() {
  local out=$scratch/measure.txt
  if [ -x /usr/bin/time ]; then
    /usr/bin/time -f '%e %M' -o "$out" "$@" > /dev/null
    cat "$out"
  else
    local start end
    start=$(date +%s.%N)
    "$@" > /dev/null
    end=$(date +%s.%N)
    echo "$(echo "$end - $start" | bc) ?"
  fi
}

median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

# Decide what stands for the compressor.
work=$scratch/work
mkdir -p "$work"
cp "$text" "$work/manual.frm"
if (cd "$work" && "$build/ventax" -c manual.frm > /dev/null 2>&1) && [ -s "$work/manual.vx" ]; then
  label="ventax -c manual.frm"
  run_compressor() {
    rm -f "$work"/*
    cp "$text" "$work/manual.frm"
    (cd "$work" && measure "$build/ventax" -c manual.frm)
  }
else
  label="encoder alone (the binary has no -c yet)"
  cat > "$scratch/encode_file.cpp" << 'DRIVER'
#include <cstdio>
#include "catalog/encoder.h"
// Encodes argv[1] into argv[2] through 64 KiB file reads and writes.
namespace {
struct FileSource final : ventax::files::ByteSource {
  std::FILE* f;
  std::size_t read(std::span<std::uint8_t> b) override { return std::fread(b.data(), 1, b.size(), f); }
};
struct FileSink final : ventax::files::ByteSink {
  std::FILE* f;
  void write(std::span<const std::uint8_t> b) override { std::fwrite(b.data(), 1, b.size(), f); }
};
}  // namespace
int main(int argc, char** argv) {
  if (argc != 3) return 2;
  FileSource in;
  FileSink out;
  in.f = std::fopen(argv[1], "rb");
  out.f = std::fopen(argv[2], "wb");
  if (!in.f || !out.f) return 1;
  ventax::catalog::encode(in, out);
  return std::fclose(out.f) == 0 ? 0 : 1;
}
DRIVER
  make -C "$build" -j2 ventax_core > /dev/null
  "${CXX:-c++}" -std=c++20 -O2 -I"$root/src" "$scratch/encode_file.cpp" "$build/libventax_core.a" -o "$scratch/encode_file"
  run_compressor() { measure "$scratch/encode_file" "$text" "$scratch/out.vx"; }
fi

: > "$scratch/ours.txt"
: > "$scratch/gzip.txt"
for _ in $(seq "$runs"); do
  run_compressor >> "$scratch/ours.txt"
  measure gzip -6 -c "$text" >> "$scratch/gzip.txt"
done

ours=$(cut -d' ' -f1 "$scratch/ours.txt" | median)
ours_rss=$(cut -d' ' -f2 "$scratch/ours.txt" | sort -n | tail -1)
gz=$(cut -d' ' -f1 "$scratch/gzip.txt" | median)
gz_rss=$(cut -d' ' -f2 "$scratch/gzip.txt" | sort -n | tail -1)
mb=$(awk -v s="$(stat -c %s "$text")" 'BEGIN { printf "%.1f", s / 1e6 }')
echo "$label: median ${ours} s ($(awk -v t="$ours" -v m="$mb" 'BEGIN { printf "%.1f", m / t }') MB/s), peak RSS ${ours_rss} KB"
echo "gzip -6 -c: median ${gz} s ($(awk -v t="$gz" -v m="$mb" 'BEGIN { printf "%.1f", m / t }') MB/s), peak RSS ${gz_rss} KB"
echo "ratio: $(awk -v a="$ours" -v b="$gz" 'BEGIN { printf "%.2f", a / b }')x the time of gzip -6"
