#!/usr/bin/env bash
# Builds a data-source fuzz target with clang's libFuzzer (address and
# undefined behaviour sanitizers) and runs it for the given number of seconds.
#   scripts/fuzz-datasrc.sh TARGET [SECONDS]   (default 60 s)
# TARGET: fuzz_rscatcher (document data-source block), fuzz_textsource
# (schema.ini and delimited text), fuzz_dbf (dBase with memo file).
# The libraries are built in build-fuzz/datasrc; corpus and crash files go to
# build-fuzz/. Not part of the normal build or of ctest.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
target="${1:?target: fuzz_rscatcher, fuzz_textsource or fuzz_dbf}"
seconds="${2:-60}"
out="${FUZZ_DIR:-$here/build-fuzz}"
build="$out/datasrc"
mkdir -p "$out"

san="-fsanitize=address,undefined -fno-sanitize-recover=undefined"
if [[ ! -f "$build/build.ninja" ]]; then
  CXX="${CXX_FUZZ:-clang++}" cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DQUIRA_FUZZ=ON -DCMAKE_CXX_FLAGS="$san -fsanitize=fuzzer-no-link" \
    -DCMAKE_EXE_LINKER_FLAGS="$san"
fi
cmake --build "$build" --target "$target"

corpus="$out/corpus-$target"
mkdir -p "$corpus"
# Seeds: a block, a text file with its section, a dBase file with memos.
case "$target" in
  fuzz_rscatcher)
    printf '\x10\x00\x00\x00rsCatcher Stream\x01\x00\x00\x00\x05\x00\x00\x00a.csv\x09\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x05\x00\x00\x00a#csv\x02\x00\x00\x00\x01\x00\x00\x00\x03\x00\x00\x00' > "$corpus/seed-block" ;;
  fuzz_textsource)
    printf '[f.csv]\r\nColNameHeader=true\r\nFormat=Delimited(;)\r\nTextdelimiter="\r\nDecimalSymbol=,\r\nCharacterSet=65001\r\n\x00Name;Ort;Betrag;Datum\r\n"M\xc3\xbcller";K\xc3\xb6ln;12,5;24.12.2004\r\nWei\xc3\x9f;;3;\r\n' > "$corpus/seed-text" ;;
  fuzz_dbf)
    [[ -f "$corpus/seed-dbf" ]] || /usr/bin/python3 - "$corpus/seed-dbf" <<'PY'
import struct, sys
rec = [b" M\xfcller    0000000001", b"*Weg       0000000002"]
fields = b"".join(n.ljust(11, b"\0") + t + b"\0" * 4 + bytes([l, 0]) + b"\0" * 14
                  for n, t, l in [(b"NAME", b"C", 10), (b"NOTIZ", b"M", 10)])
head = bytes([0x8B, 104, 12, 24]) + struct.pack("<IHH", len(rec), 32 + len(fields) + 1, 21) + b"\0" * 17 + b"\x57\0\0"
dbf = head + fields + b"\r" + b"".join(rec) + b"\x1a"
memo = (struct.pack("<I", 3) + b"\0" * 16 + struct.pack("<H", 64)).ljust(64, b"\0")
memo += b"\xff\xff\x08\x00" + struct.pack("<I", 8 + 5) + b"Hallo"
open(sys.argv[1], "wb").write(struct.pack("<H", len(dbf)) + dbf + memo)
PY
    ;;
esac
echo "Running $target for $seconds s"
(cd "$out" && ASAN_OPTIONS=detect_leaks=1 QT_QPA_PLATFORM=offscreen \
   "$build/bench/$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
   -max_len=65536 -print_final_stats=1 "$corpus")
