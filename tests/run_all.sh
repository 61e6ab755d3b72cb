#!/usr/bin/env bash
# Builds VENTAX with its tests and runs the whole suite; fails when no test is found. Installs
# libvterm-dev (the terminal emulator the end-to-end tests drive), sqlite3 (which writes CSV for
# the import's tests), jq (which reads the JSON Lines the export writes) and python3-pandas
# (which reads the export's numbers), gnumeric (whose ssconvert is a headless spreadsheet),
# LibreOffice's spreadsheet and the workbook libraries (libxlsxwriter, libzip, expat) when they
# are missing. Extra arguments go to cmake, and
# BUILD_DIR names the build directory (default: build).
set -euo pipefail
cd "$(dirname "$0")/.."
missing=""
[ -f /usr/include/vterm.h ] || missing="$missing libvterm-dev"
command -v sqlite3 >/dev/null || missing="$missing sqlite3"
# pandas judges the export's numeric price column; Debian's package sits beside /usr/bin/python3.
python3 -c 'import pandas' 2>/dev/null || /usr/bin/python3 -c 'import pandas' 2>/dev/null ||
  missing="$missing python3-pandas"
command -v jq >/dev/null || missing="$missing jq"
# The workbook form: written through libxlsxwriter, read through libzip and expat.
pkg-config --exists xlsxwriter 2>/dev/null || missing="$missing libxlsxwriter-dev"
pkg-config --exists libzip 2>/dev/null || missing="$missing libzip-dev"
pkg-config --exists expat 2>/dev/null || missing="$missing libexpat1-dev"
command -v pkg-config >/dev/null || missing="$missing pkg-config"
if [ -n "$missing" ]; then
  sudo=""; [ "$(id -u)" = 0 ] || sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq $missing >/dev/null
fi
if ! command -v sqlite3 >/dev/null; then
  sudo=""; [ "$(id -u)" = 0 ] || sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq sqlite3 >/dev/null
fi
# gnumeric's ssconvert is the spreadsheet that judges the standard CSV's round trip; it is large,
# so without its recommends. If it can't be had, its test says so and is skipped.
if ! command -v ssconvert >/dev/null; then
  sudo=""; [ "$(id -u)" = 0 ] || sudo="sudo"
  $sudo apt-get update -qq || true
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends gnumeric \
    >/dev/null || echo "run_all.sh: gnumeric could not be installed; the spreadsheet test is skipped"
fi
# LibreOffice, run headless, is the second spreadsheet that judges the workbooks; large too.
if ! command -v soffice >/dev/null; then
  sudo=""; [ "$(id -u)" = 0 ] || sudo="sudo"
  $sudo apt-get update -qq || true
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends \
    libreoffice-calc >/dev/null ||
    echo "run_all.sh: libreoffice-calc could not be installed; its workbook test is skipped"
fi
build=${BUILD_DIR:-build}
cmake -S . -B "$build" -DVENTAX_TESTS=ON "$@" >/dev/null
cmake --build "$build" -j"$(nproc)"
ctest --test-dir "$build" --output-on-failure --no-tests=error -j"$(nproc)" --timeout 300
