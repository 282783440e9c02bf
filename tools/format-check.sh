#!/usr/bin/env bash
# Fails (and names the places) when a tracked C++ source differs from what .clang-format makes of it.
set -euo pipefail
cd "$(dirname "$0")/.."
cf="${CLANG_FORMAT:-clang-format-14}"
command -v "$cf" >/dev/null || cf=clang-format
git ls-files -z '*.cpp' '*.h' | xargs -0 -r "$cf" --dry-run -Werror --style=file
