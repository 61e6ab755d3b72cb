#!/usr/bin/env bash
# Builds every fuzz target with clang's libFuzzer and runs each for the given number of seconds
# (default 30). Installs clang and its runtime when they are missing.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-30}
if ! command -v clang++ >/dev/null || ! echo 'extern "C" int LLVMFuzzerTestOneInput(const char*, unsigned long){return 0;}' \
     | clang++ -x c++ -fsanitize=fuzzer - -o /tmp/ventax-fuzz-probe 2>/dev/null; then
  sudo=""; [ "$(id -u)" = 0 ] || sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq clang libclang-rt-dev >/dev/null
fi
CXX=clang++ cmake -S . -B build-fuzz -DVENTAX_FUZZ=ON -DVENTAX_TESTS=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build-fuzz -j"$(nproc)"
for source in fuzz/*_fuzz.cpp; do
  name=$(basename "$source" .cpp)
  corpus="build-fuzz/corpus-$name"
  mkdir -p "$corpus"
  echo "== $name ($seconds s)"
  "build-fuzz/$name" -max_total_time="$seconds" -max_len=65536 -print_final_stats=0 "$corpus" 2>&1 | tail -n 2
done
