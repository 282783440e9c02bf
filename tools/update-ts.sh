#!/usr/bin/env bash
# Reports the user-visible texts that i18n/varnu_en.ts lacks (--add: appends them unfinished).
# Builds and runs the window test that opens every page and window and records the German texts
# it sees, then adds the message texts of the sources (tools/i18n/collect.py). Needs python3.
#   tools/update-ts.sh [--add]      build tree: $VARNU_BUILD_DIR or ./build
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build="${VARNU_BUILD_DIR:-$here/build}"
command -v python3 >/dev/null || { echo "update-ts.sh needs python3 (apt-get install python3)" >&2; exit 2; }
[ -f "$build/build.ninja" ] || cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$build" --target app_tst_languagesim
shown=$(mktemp --suffix=.json)
home=$(mktemp -d)
trap 'rm -rf "$shown" "$home"' EXIT
# The test fails when texts are missing; the collection is written before that check.
QT_QPA_PLATFORM=offscreen VARNU_HOME="$home" VARNU_I18N_COLLECT="$shown" QT_LOGGING_RULES='varnu.*=false' \
  "$build/tests/bin/app_tst_languagesim" everyWindowSwitchesToEnglishAndBack >/dev/null 2>&1 || true
[ -s "$shown" ] || { echo "the window test wrote no texts" >&2; exit 2; }
python3 "$here/tools/i18n/collect.py" --root "$here" --shown "$shown" "$@"
