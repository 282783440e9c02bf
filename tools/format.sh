#!/usr/bin/env bash
# Formats every tracked C++ source in place with the repository's .clang-format.
set -euo pipefail
cd "$(dirname "$0")/.."
cf="${CLANG_FORMAT:-clang-format-14}"
command -v "$cf" >/dev/null || cf=clang-format
git ls-files -z '*.cpp' '*.h' | xargs -0 -r "$cf" -i --style=file
