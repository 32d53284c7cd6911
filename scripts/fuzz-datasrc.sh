#!/usr/bin/env bash
# Fuzzes one data-source reader for the given number of seconds.
#   scripts/fuzz-datasrc.sh TARGET [SECONDS]   (default 60 s)
# TARGET: fuzz_rscatcher, fuzz_textsource or fuzz_dbf. See scripts/fuzz.sh.
target="${1:?target: fuzz_rscatcher, fuzz_textsource or fuzz_dbf}"
exec "$(dirname "${BASH_SOURCE[0]}")/fuzz.sh" "$target" "${2:-60}"
