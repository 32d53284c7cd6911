#!/usr/bin/env bash
# Fuzzes the rich-text targets, each for the given number of seconds.
#   scripts/fuzz-rtf.sh [SECONDS] [TARGET...]   (default 60 s, every target)
# Targets: fuzz_rtf_parser (the parser alone), fuzz_rtf_drawer (tokens,
# measuring, merging, wrapping, drawing on a recording canvas),
# fuzz_richedit (the editing control: load, save, the drawer reads the saved
# text, load and save again give the same bytes), fuzz_rtf_table (the table
# stream reader: damage leaves the table unchanged, a loaded table draws and
# saves the bytes it loads again). See scripts/fuzz.sh.
set -euo pipefail
seconds="${1:-60}"
shift || true
targets=("$@")
[[ ${#targets[@]} -eq 0 ]] && targets=(fuzz_rtf_parser fuzz_rtf_drawer fuzz_richedit fuzz_rtf_table)
for t in "${targets[@]}"; do
  "$(dirname "${BASH_SOURCE[0]}")/fuzz.sh" "$t" "$seconds"
done
