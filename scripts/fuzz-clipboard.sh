#!/usr/bin/env bash
# Fuzzes what other programs put on the clipboard (target fuzz_clipboard) for the given number of seconds.
#   scripts/fuzz-clipboard.sh [SECONDS]   (default 60 s)
# See scripts/fuzz.sh.
exec "$(dirname "${BASH_SOURCE[0]}")/fuzz.sh" fuzz_clipboard "${1:-60}"
