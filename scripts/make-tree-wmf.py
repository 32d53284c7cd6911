#!/usr/bin/env python3
"""Writes the small metafile pictures of the folder listings into
resources/wmf/: the plus and minus boxes of the listing (TREEDATAPLUS,
TREEDATAMINUS) and the root, folder and plus icons of the folder outline
(DIRLISTWURZEL, DIRLISTFOLDER, DIRLISTPLUS). Run it again after a change;
the output is byte-for-byte the same for the same script."""

import os
import struct
import sys

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "resources", "wmf")


def rgb(r, g, b):
    return r | (g << 8) | (b << 16)


class Wmf:
    def __init__(self, size):
        self.size = size
        self.records = []
        self.slots = []

    def rec(self, function, words=b""):
        assert len(words) % 2 == 0
        self.records.append(struct.pack("<IH", 3 + len(words) // 2, function) + words)

    def _slot(self):
        for i, used in enumerate(self.slots):
            if not used:
                self.slots[i] = True
                return i
        self.slots.append(True)
        return len(self.slots) - 1

    def pen(self, style, width, colour):
        s = self._slot()
        self.rec(0x02FA, struct.pack("<HhhI", style, width, 0, colour))
        self.rec(0x012D, struct.pack("<H", s))
        return s

    def brush(self, colour, style=0):
        s = self._slot()
        self.rec(0x02FC, struct.pack("<HIH", style, colour, 0))
        self.rec(0x012D, struct.pack("<H", s))
        return s

    def delete(self, slot):
        self.rec(0x01F0, struct.pack("<H", slot))
        self.slots[slot] = False

    def rect(self, l, t, r, b):
        self.rec(0x041B, struct.pack("<hhhh", b, r, t, l))

    def ellipse(self, l, t, r, b):
        self.rec(0x0418, struct.pack("<hhhh", b, r, t, l))

    def polygon(self, pts):
        self.rec(0x0324, struct.pack("<h", len(pts)) + b"".join(struct.pack("<hh", x, y) for x, y in pts))

    def bytes(self):
        body = b"".join(self.records) + struct.pack("<IH", 3, 0)
        maxrec = max(len(r) // 2 for r in self.records + [b"\0" * 6])
        words = 9 + len(body) // 2
        header = struct.pack("<HHHIHIH", 1, 9, 0x0300, words, max(1, len(self.slots)), maxrec, 0)
        w = self.size
        place = struct.pack("<IHhhhhHI", 0x9AC6CDD7, 0, 0, 0, w, w, 1440, 0)
        check = 0
        for i in range(10):
            check ^= struct.unpack_from("<H", place, 2 * i)[0]
        return place + struct.pack("<H", check) + header + body

    def begin(self):
        self.rec(0x020B, struct.pack("<hh", 0, 0))
        self.rec(0x020C, struct.pack("<hh", self.size, self.size))


GREY = rgb(132, 130, 130)
NEAR_BLACK = rgb(31, 26, 23)
WHITE = rgb(255, 255, 255)


def plus_minus(plus):
    # Nine steps of 1778 units on a 16000-unit square: a grey square, a white
    # square inset by one step, a bar one step thick from step 2 to 7.
    step = 1778
    w = Wmf(16000)
    w.begin()
    w.pen(5, 0, 0)  # no outline
    b = w.brush(GREY)
    w.rect(0, 0, 16000 + 1, 16000 + 1)
    w.delete(b)
    b = w.brush(WHITE)
    w.rect(step, step, 16000 - step + 1, 16000 - step + 1)
    w.delete(b)
    b = w.brush(NEAR_BLACK)
    w.rect(2 * step, 4 * step, 7 * step + 1, 5 * step + 1)
    if plus:
        w.rect(4 * step, 2 * step, 5 * step + 1, 7 * step + 1)
    w.delete(b)
    return w.bytes()


def root_icon():
    # A disc: silver face, a darker rim, the hub and its hole.
    w = Wmf(1600)
    w.begin()
    p = w.pen(0, 40, rgb(96, 96, 104))
    b = w.brush(rgb(206, 210, 220))
    w.ellipse(60, 60, 1540, 1540)
    w.delete(b)
    b = w.brush(rgb(170, 196, 232))
    w.ellipse(300, 300, 1300, 1300)
    w.delete(b)
    b = w.brush(rgb(240, 240, 240))
    w.ellipse(580, 580, 1020, 1020)
    w.delete(b)
    b = w.brush(WHITE)
    w.ellipse(720, 720, 880, 880)
    w.delete(b)
    w.delete(p)
    return w.bytes()


def folder_icon():
    # A yellow folder with its tab, the front flap a shade lighter.
    w = Wmf(1600)
    w.begin()
    p = w.pen(0, 40, rgb(140, 100, 20))
    b = w.brush(rgb(226, 178, 60))
    w.polygon([(80, 260), (620, 260), (760, 420), (1520, 420), (1520, 1380), (80, 1380)])
    w.delete(b)
    b = w.brush(rgb(250, 214, 110))
    w.polygon([(80, 1380), (260, 620), (1560, 620), (1520, 1380)])
    w.delete(b)
    w.delete(p)
    return w.bytes()


def plus_icon():
    # A black-framed white box with a plus, for folders with more below.
    w = Wmf(1600)
    w.begin()
    p = w.pen(0, 60, rgb(0, 0, 0))
    b = w.brush(WHITE)
    w.rect(200, 200, 1400, 1400)
    w.delete(b)
    w.delete(p)
    w.pen(5, 0, 0)
    b = w.brush(rgb(0, 0, 0))
    w.rect(440, 740, 1160, 860)
    w.rect(740, 440, 860, 1160)
    w.delete(b)
    return w.bytes()


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else OUT
    files = {
        "TREEDATAPLUS.wmf": plus_minus(True),
        "TREEDATAMINUS.wmf": plus_minus(False),
        "DIRLISTWURZEL.wmf": root_icon(),
        "DIRLISTFOLDER.wmf": folder_icon(),
        "DIRLISTPLUS.wmf": plus_icon(),
    }
    for name, data in files.items():
        with open(os.path.join(out, name), "wb") as f:
            f.write(data)


if __name__ == "__main__":
    main()
