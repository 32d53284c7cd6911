#!/usr/bin/env bash
# Fuzzes the barcode engine (target fuzz_barcode) for the given number of seconds.
#   scripts/fuzz-barcode.sh [SECONDS]   (default 60 s)
# See scripts/fuzz.sh.
exec "$(dirname "${BASH_SOURCE[0]}")/fuzz.sh" fuzz_barcode "${1:-60}"
