#!/usr/bin/env bash
# Copy in one program, paste in another, under an X server: two processes of
# the editor tests (ClipboardPeer), the first copies figures and then a
# picture, the second pastes them and saves pictures of its window.
#   scripts/clipboard-peers.sh DISPLAY_NUMBER [BUILD_DIR]
# Xvfb is started on :DISPLAY_NUMBER when nothing answers there. The
# pictures go to build/clipboard-peers/.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
n="${1:?display number}"
build="${2:-$here/build}"
out="$build/clipboard-peers"
rm -rf "$out"
mkdir -p "$out"
export DISPLAY=":$n" QT_QPA_PLATFORM=xcb CLIP_PEER_DIR="$out"
xvfb=""
if ! xdpyinfo > /dev/null 2>&1; then
  Xvfb "$DISPLAY" -screen 0 1280x1024x24 > /dev/null 2>&1 &
  xvfb=$!
  sleep 1
fi
tests="$build/tests/editor/editor_tests"
CLIP_PEER=copy "$tests" --gtest_filter='ClipboardPeer.*' > "$out/copy.log" 2>&1 &
copy=$!
rc=0
CLIP_PEER=paste "$tests" --gtest_filter='ClipboardPeer.*' > "$out/paste.log" 2>&1 || rc=$?
wait "$copy" || rc=$?
[[ -n "$xvfb" ]] && kill "$xvfb"
grep -h -E "OK|FAILED|Failure" "$out/copy.log" "$out/paste.log" || true
exit $rc
