#!/usr/bin/env python3
"""Writes TestSymbole.ttf: a small TrueType font whose only character map is
the Windows symbol encoding (platform 3, encoding 0), for the symbol chooser
tests. Needs python3-fonttools. Glyphs (1000 units per em):
  U+F020 space      empty, advance 500
  U+F041 wide       a rectangle 800 x 400 (twice as wide as high)
  U+F042 tall       a rectangle 300 x 600
  U+F0FF ring       a square 600 x 600 with a square hole
"""
import sys
from fontTools.fontBuilder import FontBuilder
from fontTools.pens.ttGlyphPen import TTGlyphPen
from fontTools.ttLib.tables._c_m_a_p import CmapSubtable


def rect(pen, x0, y0, x1, y1, clockwise=True):
    pts = [(x0, y0), (x0, y1), (x1, y1), (x1, y0)]
    if not clockwise:
        pts.reverse()
    pen.moveTo(pts[0])
    for p in pts[1:]:
        pen.lineTo(p)
    pen.closePath()


def glyph(draw):
    pen = TTGlyphPen(None)
    draw(pen)
    return pen.glyph()


names = [".notdef", "space", "wide", "tall", "ring"]
glyphs = {
    ".notdef": glyph(lambda p: None),
    "space": glyph(lambda p: None),
    "wide": glyph(lambda p: rect(p, 100, 0, 900, 400)),
    "tall": glyph(lambda p: rect(p, 100, 0, 400, 600)),
    "ring": glyph(lambda p: (rect(p, 100, 0, 700, 600), rect(p, 250, 150, 550, 450, False))),
}
fb = FontBuilder(1000, isTTF=True)
fb.setupGlyphOrder(names)
fb.setupCharacterMap({0xF020: "space", 0xF041: "wide", 0xF042: "tall", 0xF0FF: "ring"})
fb.setupGlyf(glyphs)
fb.setupHorizontalMetrics({".notdef": (500, 0), "space": (500, 0), "wide": (1000, 100),
                           "tall": (500, 100), "ring": (800, 100)})
fb.setupHorizontalHeader(ascent=800, descent=-200)
fb.setupNameTable({"familyName": "TestSymbole", "styleName": "Regular"})
fb.setupOS2(sTypoAscender=800, sTypoDescender=-200, usWinAscent=800, usWinDescent=200,
            ulCodePageRange1=0x80000000, usFirstCharIndex=0xF020, usLastCharIndex=0xF0FF)
fb.setupPost()
# Only the symbol encoding.
sub = CmapSubtable.newSubtable(4)
sub.platformID, sub.platEncID, sub.language = 3, 0, 0
sub.cmap = {0xF020: "space", 0xF041: "wide", 0xF042: "tall", 0xF0FF: "ring"}
fb.font["cmap"].tables = [sub]
fb.save(sys.argv[1] if len(sys.argv) > 1 else "TestSymbole.ttf")
