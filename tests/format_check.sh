#!/usr/bin/env bash
# Fails when a C++ file of the project differs from what clang-format makes of it, or when an
# include climbs out of its folder with "../" (a layer is reached through its own root, never
# through a path that walks around the build's layer wall).
set -euo pipefail
cd "$(dirname "$0")/.."
if git ls-files 'src/*' 'tests/*' 'fuzz/*' 'bench/*' |
  xargs grep -nE '^[[:space:]]*#[[:space:]]*include[[:space:]]*["<][^">]*\.\./'; then
  echo "an include climbs with ../: include the layer's header by its folder instead" >&2
  exit 1
fi
git ls-files 'src/*.h' 'src/*.cpp' 'tests/*.h' 'tests/*.cpp' 'fuzz/*.cpp' 'bench/*.cpp' |
  xargs clang-format --dry-run --Werror
