#!/usr/bin/env bash
# Fuzzes one data-source reader for the given number of seconds.
#   scripts/fuzz-datasrc.sh TARGET [SECONDS]   (default 60 s)
# TARGET: fuzz_rscatcher, fuzz_textsource, fuzz_dbf, fuzz_xls, fuzz_sqlite or
# fuzz_mdb. See scripts/fuzz.sh.
targets="fuzz_rscatcher, fuzz_textsource, fuzz_dbf, fuzz_xls, fuzz_sqlite or fuzz_mdb"
target="${1:?target: $targets}"
case "$target" in
  fuzz_rscatcher | fuzz_textsource | fuzz_dbf | fuzz_xls | fuzz_sqlite | fuzz_mdb) ;;
  *) echo "fuzz-datasrc.sh: $target is not a data-source target ($targets)" >&2; exit 2 ;;
esac
exec "$(dirname "${BASH_SOURCE[0]}")/fuzz.sh" "$target" "${2:-60}"
