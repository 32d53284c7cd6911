#!/usr/bin/env bash
# Runs journeys of the real program on a private X server: starts Xvfb on a
# free display, gives the program a fresh home and per-user folders, runs
# the test program on the xcb platform and stops the server again.
#
# Usage: run-journey.sh PROGRAM [test arguments, e.g. --gtest_filter=Journey1Label.*]
# QUIRA_JOURNEY_KEEP=1 keeps the home folder (it is kept anyway on failure).
set -euo pipefail
prog="$(realpath "$1")"
shift
home="$(mktemp -d "${TMPDIR:-/tmp}/journey.XXXXXX")"
xvfb=""
cleanup() {
  if [[ -n "$xvfb" ]]; then
    kill "$xvfb" 2> /dev/null || true
    wait "$xvfb" 2> /dev/null || true
  fi
}
trap cleanup EXIT
trap 'exit 143' TERM INT

# Xvfb picks a free display and writes its number to the pipe.
mkfifo "$home/display"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3> "$home/display" \
  > "$home/xvfb.log" 2>&1 &
xvfb=$!
display=""
read -r -t 30 display < "$home/display" || true
if [[ -z "$display" ]]; then
  echo "Xvfb did not start:" >&2
  cat "$home/xvfb.log" >&2
  exit 1
fi

mkdir -p "$home/config" "$home/data" "$home/cache" "$home/run"
chmod 700 "$home/run"
set +e
(
  cd "$home"
  unset LC_ALL LANGUAGE
  export DISPLAY=":$display" QT_QPA_PLATFORM=xcb HOME="$home" \
    XDG_CONFIG_HOME="$home/config" XDG_DATA_HOME="$home/data" XDG_CACHE_HOME="$home/cache" \
    XDG_RUNTIME_DIR="$home/run" LANG=de_DE.UTF-8 LC_CTYPE=C.UTF-8
  exec "$prog" "$@"
) 2>&1 | tee "$home/test.log"
rc=${PIPESTATUS[0]}
set -e
# A filter that matches no journey runs nothing and would pass: it must fail.
if [[ $rc -eq 0 ]] && ! grep -q -E '^\[  (PASSED |SKIPPED) \] [1-9]' "$home/test.log"; then
  echo "no journey ran" >&2
  rc=1
fi
if [[ $rc -ne 0 || -n "${QUIRA_JOURNEY_KEEP:-}" ]]; then
  echo "home folder of the journey kept: $home" >&2
else
  rm -rf "$home"
fi
exit $rc
