#!/usr/bin/env bash
# Starts Varnu; without a configured device (no VARNU_COM1..VARNU_COM6) wires it to zebu-sim.
# usage: tools/run-with-sim.sh <builddir> [varnu arguments]
set -euo pipefail
build="${1:?usage: run-with-sim.sh <builddir> [args]}"
shift

for n in 1 2 3 4 5 6; do
  var="VARNU_COM$n"
  if [ -n "${!var:-}" ]; then
    exec "$build/bin/varnu" "$@"
  fi
done

runtime=$(mktemp -d "${XDG_RUNTIME_DIR:-${TMPDIR:-/tmp}}/varnu-sim.XXXXXX")
link="$runtime/zebu-link"
sim_args=(--link "$link" --png "$runtime/display.png")
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  sim_args+=(--window)
fi

# zebu-sim prints one line once the link exists; wait for that line, not for a fixed time.
coproc SIM { exec "$build/bin/zebu-sim" "${sim_args[@]}"; }
sim_pid=$SIM_PID
varnu_pid=
cleanup() {
  if [ -n "$varnu_pid" ]; then kill "$varnu_pid" 2>/dev/null || true; fi
  kill "$sim_pid" 2>/dev/null || true
  wait "$sim_pid" 2>/dev/null || true
  rm -rf "$runtime"
}
trap cleanup EXIT
trap 'exit 130' INT TERM HUP
if ! read -r -t 10 started <&"${SIM[0]}"; then
  echo "run-with-sim: zebu-sim did not start" >&2
  exit 1
fi
echo "$started" >&2
echo "run-with-sim: Varnu uses the simulated terminal on $link (control: $link.ctl)" >&2

export VARNU_COM1="$link"
# In the background so that a signal to this script reaches the trap (and ends both programs).
"$build/bin/varnu" "$@" &
varnu_pid=$!
status=0
wait "$varnu_pid" || status=$?
varnu_pid=
exit "$status"
