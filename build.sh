#!/usr/bin/env bash
# ./build.sh run   - build Varnu and start it (wired to the virtual terminal when no device is configured)
# ./build.sh test  - build everything and run the whole test suite
# ./build.sh package - build everything and make the Debian package varnu_<version>_<arch>.deb
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build="${VARNU_BUILD_DIR:-$here/build}"

packages=(
  cmake ninja-build g++ pkg-config
  qt6-base-dev qt6-serialport-dev libqt6sql6-sqlite qt6-svg-dev libqt6svg6
  qt6-qpa-plugins libgl-dev qt6-l10n-tools
  mdbtools-dev libglib2.0-dev
  libbenchmark-dev libwmf-bin
  fonts-dejavu-core
  console-setup-linux xfonts-base zlib1g-dev
  desktop-file-utils appstream dpkg-dev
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
    cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
  fi
  cmake --build "$build" --parallel "$(nproc)"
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
    cd "$build"
    QT_QPA_PLATFORM=offscreen ctest --output-on-failure --parallel "$(nproc)" --timeout 600
    ;;
  package)
    configure_and_build
    cd "$build"
    cpack -G DEB
    ;;
  *)
    echo "usage: $0 run|test|package" >&2
    exit 2
    ;;
esac
