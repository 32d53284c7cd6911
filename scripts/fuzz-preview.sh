#!/usr/bin/env bash
# Fuzzes the open dialog's document preview reader (target fuzz_preview) for the given number of seconds.
#   scripts/fuzz-preview.sh [SECONDS]   (default 60 s)
# See scripts/fuzz.sh.
exec "$(dirname "${BASH_SOURCE[0]}")/fuzz.sh" fuzz_preview "${1:-60}"
