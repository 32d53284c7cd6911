#!/usr/bin/env python3
"""Reads a block container file on its own and checks it.

Written from the file layout, not from the C++ reader, so tests can compare
the two. Prints one JSON object: {"ok": bool, "error": str, "tables": n,
"entries": {path: {"kind", "size", "time", "first", "data" (hex, subfiles)}}}.
Checks: header, table chain, every chain ends within the table, no block in
two chains, sizes fit their chains, directory streams parse exactly.
usage: kvcf-check.py FILE
"""
import json
import struct
import sys

BS = 2048
FREE, END = 0xFFFF, 0xFFFE


class Bad(Exception):
    pass


def main(path):
    with open(path, "rb") as f:
        raw = f.read()
    if len(raw) < 3 * BS or len(raw) % BS:
        raise Bad("wrong size")
    nblocks = len(raw) // BS
    blk = lambda n: raw[n * BS:(n + 1) * BS]
    head = blk(0)
    magic, bsize, ntables, rootlen = head[:16], *struct.unpack_from("<iii", head, 16)
    if magic != b"KVCompoundFile10" or bsize != BS or ntables < 1:
        raise Bad("header invalid")
    table, tblocks, b = [], [], 1
    while True:
        if b in tblocks or b >= nblocks or len(tblocks) >= 64:
            raise Bad("table chain")
        tblocks.append(b)
        table += struct.unpack_from("<1024H", blk(b))
        if b >= len(table):
            raise Bad("table block outside table")
        if table[b] == END:
            break
        b = table[b]
    if len(tblocks) != ntables:
        raise Bad("table count %d, chain %d" % (ntables, len(tblocks)))
    owner = {0: "header"}
    for t in tblocks:
        if t in owner:
            raise Bad("table block %d twice" % t)
        owner[t] = "table"

    def chain(first, what):
        out, b = [], first
        while True:
            if b <= 0 or b >= nblocks or b >= len(table) or table[b] == FREE:
                raise Bad("bad link %d in %s" % (b, what))
            if b in owner:
                raise Bad("block %d in %s and %s" % (b, owner[b], what))
            owner[b] = what
            out.append(b)
            if table[b] == END:
                return out
            b = table[b]

    def content(first, size, what):
        if size == 0:
            return b""
        c = chain(first, what)
        if len(c) * BS < size:
            raise Bad("size %d beyond chain of %s" % (size, what))
        data = b"".join(blk(x) for x in c)
        tail = data[size:]
        if len(c) == (size + BS - 1) // BS and tail != b"\xcc" * len(tail):
            raise Bad("padding of %s" % what)
        return data[:size]

    entries = {}

    def directory(stream, prefix):
        if len(stream) < 4:
            raise Bad("short directory " + prefix)
        (count,), p = struct.unpack_from("<i", stream), 4
        if count < 0:
            raise Bad("negative count")
        for _ in range(count):
            n = stream[p]
            name = stream[p + 1:p + 1 + n]
            p += 1 + n
            if p + 19 > len(stream):
                raise Bad("entry past stream in " + prefix)
            kind, first, size, time, _res = struct.unpack_from("<BHidi", stream, p)
            p += 19
            full = prefix + "\\" + name.decode("utf-8", "replace")
            if kind == 1:
                entries[full] = {"kind": 1, "size": size, "time": time, "first": first}
                if size:
                    directory(content(first, size, full), full)
            elif kind == 2:
                data = content(first, size, full)
                entries[full] = {"kind": 2, "size": size, "time": time, "first": first, "data": data.hex()}
            else:
                raise Bad("kind %d" % kind)
        if p != len(stream):
            raise Bad("directory %s has %d bytes left" % (prefix, len(stream) - p))

    if rootlen:
        directory(content(2, rootlen, "root"), "")
    elif table[2] == FREE:
        raise Bad("root block free")
    owner.setdefault(2, "root")
    return {"ok": True, "error": "", "tables": len(tblocks), "entries": entries}


if __name__ == "__main__":
    try:
        res = main(sys.argv[1])
    except (Bad, struct.error, IndexError) as e:
        res = {"ok": False, "error": str(e), "tables": 0, "entries": {}}
    print(json.dumps(res, sort_keys=True))
