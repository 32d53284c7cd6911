#!/usr/bin/env bash
# Fuzzes the document reader (target fuzz_docfile) for the given number of seconds.
#   scripts/fuzz-docfile.sh [SECONDS]   (default 60 s)
# See scripts/fuzz.sh.
exec "$(dirname "${BASH_SOURCE[0]}")/fuzz.sh" fuzz_docfile "${1:-60}"
