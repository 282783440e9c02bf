#!/usr/bin/env bash
# ./build.sh run   - build Varnu and start it (wired to the virtual terminal when no device is configured)
# ./build.sh test  - build everything and run the whole test suite
# ./build.sh package - build everything and make the Debian package varnu_<version>_<arch>.deb
# ./build.sh sanitize - the same with AddressSanitizer + UndefinedBehaviorSanitizer, in its own build dir
# VARNU_JOBS limits the parallel compile and test jobs (default: all processors).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build="${VARNU_BUILD_DIR:-$here/build}"
jobs="${VARNU_JOBS:-$(nproc)}"

packages=(
  cmake ninja-build g++ pkg-config
  qt6-base-dev qt6-serialport-dev libqt6sql6-sqlite qt6-svg-dev libqt6svg6
  qt6-qpa-plugins libgl-dev qt6-l10n-tools
  mdbtools-dev libglib2.0-dev
  libbenchmark-dev libwmf-bin
  fonts-dejavu-core
  console-setup-linux xfonts-base zlib1g-dev
  desktop-file-utils appstream dpkg-dev
  qt6-translations-l10n
)

ensure_packages() {
  local missing=()
  for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  local sudo=()
  [ "$(id -u)" -ne 0 ] && sudo=(sudo)
  "${sudo[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq "${missing[@]}"
}

configure_and_build() {
  ensure_packages
  if [ ! -f "$build/build.ninja" ]; then
    cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@"
  fi
  cmake --build "$build" --parallel "$jobs"
}

run_suite() {
  cd "$build"
  QT_QPA_PLATFORM=offscreen ctest --output-on-failure --parallel "$jobs" --timeout "$1"
}

case "${1:-}" in
  run)
    configure_and_build
    shift
    if [ -x "$here/tools/run-with-sim.sh" ]; then
      exec "$here/tools/run-with-sim.sh" "$build" "$@"
    fi
    exec "$build/bin/varnu" "$@"
    ;;
  test)
    configure_and_build
    run_suite 600
    ;;
  sanitize)
    build="${VARNU_SANITIZE_BUILD_DIR:-$build-sanitize}"
    configure_and_build -DVARNU_SANITIZE=ON -DVARNU_BUILD_BENCH=OFF
    # Leaks of third-party libraries that keep their caches to the end of the process.
    export LSAN_OPTIONS="suppressions=$here/tools/sanitize/lsan.supp:print_suppressions=0"
    export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:strict_string_checks=1:check_initialization_order=1"
    export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
    run_suite 1800
    ;;
  package)
    configure_and_build
    cd "$build"
    cpack -G DEB
    ;;
  *)
    echo "usage: $0 run|test|sanitize|package" >&2
    exit 2
    ;;
esac
