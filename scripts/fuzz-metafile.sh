#!/usr/bin/env bash
# Fuzzes the metafile players, each for the given number of seconds.
#   scripts/fuzz-metafile.sh [SECONDS] [TARGET...]   (default 60 s, both)
# Targets: fuzz_wmf (the WMF player), fuzz_emf (the EMF player). See
# scripts/fuzz.sh.
set -euo pipefail
seconds="${1:-60}"
shift || true
targets=("$@")
[[ ${#targets[@]} -eq 0 ]] && targets=(fuzz_wmf fuzz_emf)
for t in "${targets[@]}"; do
  "$(dirname "${BASH_SOURCE[0]}")/fuzz.sh" "$t" "$seconds"
done
