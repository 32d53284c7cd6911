#!/usr/bin/env python3
"""Converts a 24/32-bit TrueColor XWD screenshot (xwd -root) to PNG.

Usage: xwd -root -display :N | scripts/xwd2png.py out.png
Only the standard library: for looking at the programs under Xvfb.
"""
import struct
import sys
import zlib


def main():
    data = sys.stdin.buffer.read()
    hdr = struct.unpack(">25I", data[:100])
    header_size, _, _, depth, width, height = hdr[0], hdr[1], hdr[2], hdr[3], hdr[4], hdr[5]
    byte_order = hdr[7]
    bits_per_pixel = hdr[11]
    bytes_per_line = hdr[12]
    ncolors = hdr[19]
    # 24 bits: packed three-byte pixels (a root window of Xvfb); 32 bits:
    # four-byte pixels (a single window).
    step = bits_per_pixel // 8
    if bits_per_pixel not in (24, 32) or bytes_per_line < width * step:
        sys.exit("only pixels of 3 or 4 bytes are handled")
    offset = header_size + ncolors * 12
    rows = []
    for y in range(height):
        line = data[offset + y * bytes_per_line: offset + y * bytes_per_line + width * step]
        out = bytearray(b"\x00")
        for x in range(width):
            px = line[x * step: x * step + step]
            if byte_order == 0:  # LSB first: B G R (X)
                b, g, r = px[0], px[1], px[2]
            else:
                r, g, b = px[step - 3], px[step - 2], px[step - 1]
            out += bytes((r, g, b))
        rows.append(bytes(out))

    def chunk(kind, body):
        c = struct.pack(">I", len(body)) + kind + body
        return c + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n"
    png += chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(b"".join(rows), 6))
    png += chunk(b"IEND", b"")
    with open(sys.argv[1], "wb") as f:
        f.write(png)


if __name__ == "__main__":
    main()
