#!/usr/bin/env python3
"""Writes the two compiled-in label-stock catalogues of the label edition.

  newdoc/QuiraKatalog.cpp  (the edition's own firm, 454 articles)
  newdoc/BelvoKatalog.cpp  (the second label-paper firm, 394 articles)

The rows are made-up stock: sheet layouts that fill their pages, a few
hand-made rows first and at the range limits, the rest drawn with a fixed
seed so that running the script again writes the same files. The script
checks every count and range before it writes; tests/newdoc checks them
again on the compiled lists.
"""
import os
import random
from collections import Counter

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.join(HERE, "..", "..")


def size_text(w, h):
    return "%.2f x %.2f" % (w, h)


class Row:
    def __init__(self, num, nx, ny, w, h, rl, ro, ax, ay, r, pw, ph, pack, printer, corner, feature, colour,
                 category, template):
        self.__dict__.update(locals())
        del self.__dict__["self"]


def fits(L):
    nx, ny, w, h, rl, ro, ax, ay, pw, ph = L
    return rl + nx * w + (nx - 1) * ax <= pw + 1e-6 and ro + ny * h + (ny - 1) * ay <= ph + 1e-6


def r3(v):
    return round(v + 1e-9, 3)


def sheet_layout(rng, pw, ph, maxx, maxy, minw, minh, maxrl, maxro, taken):
    """A layout (nx, ny, w, h, rl, ro, ax, ay, pw, ph) that fills the page."""
    while True:
        nx = rng.choice([1, 1, 2, 2, 2, 3, 3, 3, 4, 4, 5, 6, 7, 8, 10, 12])
        ny = rng.choice([1, 2, 3, 4, 4, 5, 6, 7, 7, 8, 8, 9, 10, 11, 12, 13, 14, 16, 17, 20, 24, 27])
        if nx > maxx or ny > maxy:
            continue
        ax = 0 if nx == 1 else rng.choice([0, 0, 0, 2, 2.5, 3, 5, 7])
        ay = 0 if ny == 1 else rng.choice([0, 0, 0, 2, 2.12, 2.5, 4])
        mx = rng.choice([0, 4.5, 5, 6, 7, 8, 10, 12, 15])
        my = rng.choice([0, 4.5, 5, 8, 10, 10.5, 12, 13])
        w = int((pw - 2 * mx - (nx - 1) * ax) / nx * 10) / 10
        h = int((ph - 2 * my - (ny - 1) * ay) / ny * 10) / 10
        if w < minw or h < minh or w > 200 or h > 290:
            continue
        rl = r3((pw - nx * w - (nx - 1) * ax) / 2)
        ro = r3((ph - ny * h - (ny - 1) * ay) / 2)
        if rl > maxrl or ro > maxro:
            continue
        t = size_text(w, h)
        if t in taken:
            continue
        taken.add(t)
        return (nx, ny, w, h, rl, ro, ax, ay, pw, ph)


def cont_layout(rng, ph, minpw, maxpw, taken):
    """Continuous forms: labels side by side on a strip with pin margins."""
    while True:
        nx = rng.choice([1, 1, 1, 2, 2, 3, 4])
        w = rng.choice([36, 38.1, 50.8, 63.5, 70, 73.7, 76.2, 81.3, 88.9, 89, 101.6, 102, 127, 148]) + \
            rng.choice([0, 0, 0.2, 0.5, 1])
        h = rng.choice([12.7, 23.3, 23.4, 24, 35.7, 36, 36.1, 48.4, 49.3, 74, 99.1, 101.6, 143.9, 148])
        ax = 0 if nx == 1 else rng.choice([0, 2.5, 3.2])
        ay = rng.choice([0, 1.06, 2.12, 2.5])
        ny = int((ph + ay) / (h + ay))
        rl = rng.choice([10, 12.7, 15, 16, 20])
        pw = round(2 * rl + nx * w + (nx - 1) * ax, 1)
        if not (minpw < pw < maxpw) or ny < 1 or ny > 28:
            continue
        ro = r3((ph - ny * h - (ny - 1) * ay) / 2)
        t = size_text(w, h)
        if t in taken:
            continue
        taken.add(t)
        return (nx, ny, round(w, 1), h, rl, ro, ax, ay, pw, ph)


def pick_rows(rng, fixed, pool, count):
    """count layouts: each pool entry once, the rest drawn from the pool."""
    lays = list(pool)
    while len(lays) + fixed < count:
        lays.append(rng.choice(pool))
    return lays


def assign(rng, rows, attr, value, n, where=lambda r: True):
    cand = [r for r in rows if getattr(r, attr) is None and where(r)]
    assert len(cand) >= n, (attr, value, n, len(cand))
    for r in rng.sample(cand, n):
        setattr(r, attr, value)


def fmt(v):
    s = ("%.3f" % v).rstrip("0")
    return s + ("0f" if s.endswith(".") else "f")


def cstr(s):
    return '"' + s.replace("\\", "\\\\").replace('"', '\\"') + '"'


FEATURE_VARS = {
    "ID_WIEDERABLÖSBAR": "Wiederabloesbar", "ID_FLUORESZIEREND": "Fluoreszierend",
    "ID_PHOTOQUALITÄT": "Photoqualitaet", "ID_TRANSPARENT": "Transparent", "ID_POLYESTER": "Polyester",
    "ID_ENDLOS": "Endlos", "ID_MAGNETISCH": "Magnetisch", "ID_LETTER": "Letter", "ID_CREAM": "Cream",
    "ID_SUPERSTICKY": "SuperSticky", "ID_SICHERHEITSETIKETT": "Sicherheitsetikett", "ID_GOLD": "Gold",
    "ID_FARBIGSORTIERT": "FarbigSortiert",
}


def write(path, func, rows, what):
    feats = {r.feature for r in rows}
    if "JOIN" in feats:
        feats |= {"ID_PHOTOQUALITÄT", "ID_WIEDERABLÖSBAR"}
    used = [k for k in FEATURE_VARS if k in feats]
    out = []
    out.append("// %s" % what)
    out.append("// Written by scripts/newdoc/make-catalogues.py (fixed seed); change the script, not this file.")
    out.append('#include "newdoc/QuirasoftArtikel.h"')
    out.append("")
    out.append("// clang-format off")
    out.append("void %s()" % func)
    out.append("{")
    for k in used:
        out.append("  const QString %s = GetTemplateText(QStringLiteral(\"%s\"));" % (FEATURE_VARS[k], k))
    out.append("  const QString A5 = QStringLiteral(\"A5\");")
    if any(r.feature == "JOIN" for r in rows):
        out.append("  const QString PhotoWieder = Photoqualitaet + QStringLiteral(\", \") + Wiederabloesbar;")
    out.append("  const QString None;")
    for r in rows:
        if r.feature == "JOIN":
            f = "PhotoWieder"
        elif r.feature == "A5":
            f = "A5"
        elif r.feature:
            f = FEATURE_VARS[r.feature]
        else:
            f = "None"
        out.append("  AddArtikel(%s, %d, %d, %s, %s, %s, %s, %s, %s, %s, %s, %s, %s, %s, %s, %s, %s, %s, %s);" % (
            cstr(r.num), r.nx, r.ny, fmt(r.w), fmt(r.h), fmt(r.rl), fmt(r.ro), fmt(r.ax), fmt(r.ay), fmt(r.r),
            fmt(r.pw), fmt(r.ph), cstr(r.pack), cstr(r.printer), cstr(r.corner), f, cstr(r.colour),
            cstr(r.category), cstr(r.template)))
    out.append("}")
    out.append("// clang-format on")
    with open(path, "w", encoding="utf-8") as fh:
        fh.write("\n".join(out) + "\n")


def check_common(rows):
    for r in rows:
        assert fits((r.nx, r.ny, r.w, r.h, r.rl, r.ro, r.ax, r.ay, r.pw, r.ph)), r.num
        assert r.r <= min(r.w, r.h) / 2 + 1e-6, r.num
        if r.feature == "ID_ENDLOS":
            assert r.ph > 300


# --------------------------------------------------------------------------- first catalogue

def build_quira(rng):
    P1, P2, P3, A4, A5, LET = (210, 296.35), (210, 298.46), (210, 298.4), (210, 297), (148, 210), (216, 279.41)
    CONT_H = 304.81
    taken = set()
    rows = []

    def add(num, L, **kw):
        nx, ny, w, h, rl, ro, ax, ay, pw, ph = L
        d = dict(pack=None, printer=None, corner=None, feature=None, colour=None, category=None,
                 template=None, r=None)
        d.update(kw)
        row = Row(num, nx, ny, w, h, rl, ro, ax, ay, d["r"], pw, ph, d["pack"], d["printer"], d["corner"],
                  d["feature"], d["colour"], d["category"], d["template"])
        row.group = kw.get("group")
        rows.append(row)
        return row

    # the first rows of the catalogue
    L38 = (5, 13, 38, 21.2, 10, 10.375, 0, 0) + P1
    L60 = (3, 4, 60, 60, 9, 13.175, 6, 10) + P1
    add("58401", L38, r=0, pack="100", printer="ILC", corner="E", feature="", colour="", category="Seite 10",
        template="", group="P1")
    add("58402", L38, r=0, pack="100", printer="ILC", corner="E", feature="ID_WIEDERABLÖSBAR", colour="",
        category="Seite 10", template="", group="P1")
    add("58403", (1, 12, 73.7, 23.3, 12.7, 1.06, 0, 2.12, 99.1, CONT_H), r=3.18, pack="500", printer="",
        corner="R", feature="ID_ENDLOS", colour="", category="Seite 95", template="", group="CONT")
    add("58404", L60, r=30, pack="100", printer="ILC", corner="R", feature="", colour="", category="Seite 11",
        template="QUIRA58404", group="P1")
    add("58405", L60, r=0, pack="20", printer="LC", corner="R", feature="ID_FLUORESZIEREND", colour="$FFFF",
        category="Seite 19", template="QUIRA58405", group="P1")
    add("58406", (2, 2, 90, 130, 10, 15, 10, 7) + A4, r=2, pack="5", printer="I", corner="R", feature="JOIN",
        colour="", category="Seite 21", template="", group="A4")
    for t in ("38.00 x 21.20", "60.00 x 60.00", "73.70 x 23.30", "90.00 x 130.00"):
        taken.add(t)

    # rows at the limits of the ranges
    extremes = [
        ("P1", (15, 29, 13, 10, 7.5, 3.175, 0, 0) + P1, {}),
        ("P1", (10, 29, 8, 5, 16, 3.675, 12, 5) + P1, {"r": 0}),
        ("P2", (1, 1, 210, 298.46, 0, 0, 0, 0) + P2, {}),
        ("LET", (1, 1, 216, 279.41, 0, 0, 0, 0) + LET, {}),
        ("P1", (1, 6, 150, 40, 30, 8.175, 0, 8) + P1, {}),
        ("P2", (3, 6, 70, 38.1, 0, 34.98, 0, 0) + P2, {}),
        ("P1", (2, 7, 70, 38, 18, 14.175, 34, 0) + P1, {}),
        ("P2", (2, 3, 95, 65, 5, 4.73, 10, 48.5) + P2, {}),
        ("CONT", (4, 8, 89, 36, 1.25, 8.405, 2.5, 0, 366, CONT_H), {}),
    ]
    # rows with a stock drawing of their own
    drawings = [
        ("QUIRA58668", 40, 40), ("QUIRA58669", 63.5, 38.1), ("QUIRA58670", 99.1, 38.1), ("QUIRA58671", 45.7, 21.2),
        ("QUIRA58684", 50.1, 50.1), ("QUIRA58685", 54.4, 26), ("QUIRA58622", 70, 52), ("QUIRA58695", 76.2, 46.6),
        ("QUIRA58696", 63.5, 33.9), ("QUIRA58697", 99.1, 57), ("QUIRA58698", 38.1, 21.2), ("QUIRA58613", 210, 297),
    ]
    draw_layouts = []
    for code, w, h in drawings:
        if code == "QUIRA58613":
            # two CDs printed on a whole A4 label
            taken.add(size_text(w, h))
            draw_layouts.append((code, (1, 1, w, h, 0, 0, 0, 0) + A4))
            continue
        if True:
            ny, ay = int(296.35 / h), 0
            for ax in (2, 0):
                nx = int((210 + ax) / (w + ax))
                if (210 - nx * w - (nx - 1) * ax) / 2 <= 30:
                    break
        rl = r3((210 - nx * w - (nx - 1) * ax) / 2)
        ro = r3((296.35 - ny * h - (ny - 1) * ay) / 2)
        L = (nx, ny, w, h, rl, ro, ax, ay) + P1
        assert fits(L) and ro <= 34.98 and rl <= 30, code
        taken.add(size_text(w, h))
        draw_layouts.append((code, L))

    for g, L, kw in extremes:
        taken.add(size_text(L[2], L[3]))

    for t in ("70.00 x 38.00", "148.50 x 52.50", "48.00 x 33.80", "105.00 x 37.50"):
        taken.add(t)
    # pools of layouts per page; every layout gives one label size
    targets = {"P1": 80, "P2": 30, "A5": 12, "P3": 8, "LET": 6, "A4": 6, "CONT": 20}
    pages = {"P1": P1, "P2": P2, "A5": A5, "P3": P3, "LET": LET, "A4": A4}
    counts = {"P1": 225, "P2": 78, "A5": 30, "P3": 16, "LET": 14, "A4": 13, "CONT": 67}
    fixed_sizes = Counter({"P1": 2 + 4 + len(drawings) - 1, "P2": 3, "LET": 1, "A4": 2, "CONT": 2})
    pools = {}
    for g, n in targets.items():
        pool = []
        while len(pool) + fixed_sizes[g] < n:
            if g == "CONT":
                pool.append(cont_layout(rng, CONT_H, 99.2, 365, taken))
            else:
                pw, ph = pages[g]
                pool.append(sheet_layout(rng, pw, ph, 14, 28, 8.5, 5.5, 30, 34.98, taken))
        pools[g] = pool
    # one continuous strip of a size that sheets have too
    shared = next(L for L in pools["P2"] if 40 <= L[2] <= 150 and L[3] <= 100)
    sw, sh = shared[2], shared[3]
    snx = 2 if 24 + 2 * sw + 2.5 < 366 else 1
    sny = int((CONT_H + 2.5) / (sh + 2.5))
    pools["CONT"].append((snx, sny, sw, sh, 12, r3((CONT_H - sny * sh - (sny - 1) * 2.5) / 2), 2.5 if snx > 1 else 0,
                          2.5, round(24 + snx * sw + (snx - 1) * 2.5, 1), CONT_H))
    assert 99.1 < pools["CONT"][-1][8] < 366 and fits(pools["CONT"][-1])

    for g, L, kw in extremes:
        add(None, L, group=g, **kw)
    for code, L in draw_layouts:
        kw = {"template": code}
        if code == "QUIRA58622":
            kw["r"] = 3
        add(None, L, group="A4" if code == "QUIRA58613" else "P1", **kw)
    # three more round labels with the round-label drawing, and one by name
    for L in (L60, (4, 6, 40, 40, 17, 14.175, 4, 8) + P1, (3, 4, 60, 60, 9, 13.175, 6, 10) + P2):
        add(None, L, group="P1" if L[-1] == 296.35 else "P2", template="QUIRA58404", r=0, corner="R")
    taken.add(size_text(40, 40))
    add(None, (2, 3, 90, 90, 10, 3.23, 10, 5) + P2, group="P2", template="Kreis", r=0, corner="R")
    taken.add(size_text(90, 90))

    have = Counter(r.group for r in rows)
    for g in targets:
        for L in pick_rows(rng, have[g], pools[g], counts[g]):
            add(None, L, group=g)
    # the odd pages: half A4 sheets, A6 and an over-long sheet
    A5b = (148.5, 210)
    oth = [(2, 5, 70, 38, 3.5, 6, 1.5, 2) + A5b, (1, 4, 148.5, 52.5, 0, 0, 0, 0) + A5b,
           (2, 4, 48, 33.8, 4.5, 6.2, 0, 0, 105, 148), (2, 8, 105, 37.5, 0, 0, 0, 0, 210, 300)]
    for L in oth:
        assert fits(L)
        assert size_text(L[2], L[3]) in taken
    for i in range(9):
        add(None, oth[0] if i < 5 else oth[1], group="A5b")
    add(None, oth[2], group="A6")
    add(None, oth[3], group="LONG")
    assert len(rows) == 454, len(rows)

    free = [r for r in rows[6:]]
    # features
    for r in free:
        if r.group == "CONT":
            r.feature = "ID_ENDLOS"
        elif r.group == "LET":
            r.feature = "ID_LETTER"
        elif r.group in ("A5", "A5b"):
            r.feature = "A5"
    sheet = lambda r: r.group in ("P1", "P2", "P3", "A4", "A6", "LONG")
    plain = lambda r: sheet(r) and r.template is None
    for key, n in (("ID_WIEDERABLÖSBAR", 9), ("ID_FLUORESZIEREND", 19), ("ID_PHOTOQUALITÄT", 11),
                   ("ID_TRANSPARENT", 10), ("ID_POLYESTER", 10), ("ID_MAGNETISCH", 1), ("ID_CREAM", 5),
                   ("ID_SUPERSTICKY", 5), ("ID_SICHERHEITSETIKETT", 3), ("JOIN", 2)):
        assign(rng, free, "feature", key, n, plain)
    for r in free:
        if r.feature is None:
            r.feature = ""
    # printers
    for r in free:
        if r.feature == "ID_ENDLOS":
            r.printer = ""
        elif r.feature in ("ID_PHOTOQUALITÄT", "JOIN"):
            r.printer = "I"
        elif r.feature == "ID_FLUORESZIEREND":
            r.printer = "LC"
        elif r.feature in ("ID_POLYESTER", "ID_TRANSPARENT"):
            r.printer = "L"
    for code, n in (("", 4), ("I", 46 - 14), ("LC", 37 - 20), ("L", 36 - 20), ("C", 12)):
        assign(rng, free, "printer", code, n, lambda r: r.feature == "")
    for r in free:
        if r.printer is None:
            r.printer = "ILC"
    # packs
    for r in free:
        if r.group == "CONT":
            r.pack = rng.choice(["500", "500", "250", "200"])
        elif r.feature in ("ID_PHOTOQUALITÄT", "JOIN"):
            r.pack = rng.choice(["10", "20", "25"])
        elif r.feature == "ID_FLUORESZIEREND":
            r.pack = "20"
        elif r.group in ("A5", "A5b"):
            r.pack = rng.choice(["25", "50", "100"])
        else:
            r.pack = rng.choice(["100", "100", "100", "25", "50", "10", "200", "250"])
    # corner radii
    radii = [0] * 252 + [2.0] * 34 + [3.0] * 99 + [3.18] * 66 + [1.0, 3.1, 30.0]
    for r in rows:
        if r.r is not None:
            radii.remove(r.r)
    for r in free:
        if r.r is None and min(r.w, r.h) < 7:
            r.r = 0
            radii.remove(0)
    cont = [r for r in free if r.r is None and r.group == "CONT"]
    for r in cont[:50]:
        r.r = 3.18
        radii.remove(3.18)
    rest = [r for r in free if r.r is None]
    rng.shuffle(radii)
    assert len(rest) == len(radii), (len(rest), len(radii))
    for r, v in zip(rest, radii):
        r.r = v
    for r in free:
        assert r.r <= min(r.w, r.h) / 2
    for r in free:
        if r.corner is None:
            r.corner = "R" if r.r > 0 else "E"
    for r in rng.sample([r for r in free if r.template is None and r.group in ("P1", "P2")], 3):
        r.corner = ""
    # colours
    fl = ["$FFFF", "$FF", "$33CC33", "$CCFF", "$00FF"]
    for r in free:
        if r.feature == "ID_FLUORESZIEREND":
            r.colour = fl[len([x for x in free if x.colour])] if len([x for x in free if x.colour]) < 5 \
                else rng.choice(fl)
        elif r.feature == "ID_CREAM":
            r.colour = "$DFF0F2"
    coloured = [r for r in free if r.colour]
    others = ["$FF9966", "$C0C0C0", "$33CC33", "$CCFF", "$FFFF", "$FF", "$DFF0F2"]
    cand = rng.sample([r for r in free if r.colour is None and r.feature == "" and r.group in ("P1", "P2", "A4")],
                      54 - 1 - len(coloured))
    for i, r in enumerate(cand):
        r.colour = others[i] if i < len(others) else rng.choice(others)
    for r in free:
        if r.colour is None:
            r.colour = ""
    # categories
    for r in free:
        if r.group == "CONT":
            r.category = rng.choice(["Seite 95", "Seite 95", "Seite 96"])
        elif r.group == "LET":
            r.category = "Letter"
        elif r.group in ("A5", "A5b"):
            r.category = rng.choice(["Seite 22", "Seite 23"])
        elif r.feature == "ID_FLUORESZIEREND":
            r.category = "Seite 19"
        elif r.printer == "I" and rng.random() < 0.2:
            r.category = "Address (I)"
        elif r.printer == "ILC" and rng.random() < 0.05:
            r.category = "Price (ILC)"
        else:
            r.category = rng.choice(["Seite %d" % n for n in range(10, 22) if n != 19] +
                                    ["wie auf Seite 17", "Neu Dezember 2005", "Neuheiten", "Frankreich",
                                     "OstEuropa", "Extra", "Zigarrenetikett", ""])
    for r in free:
        if r.template is None:
            r.template = ""
    # numbers: series by page, foreign stock with a leading zero
    used = {r.num for r in rows if r.num}
    series = {"P1": 58407, "P2": 58800, "P3": 59300, "A4": 59400, "A5": 59500, "A5b": 59560, "A6": 59590,
              "LONG": 59595, "CONT": 59700, "LET": 4100}
    for r in free:
        n = series[r.group]
        if r.category in ("Frankreich", "OstEuropa"):
            n = series.setdefault(r.category, 3100 if r.category == "Frankreich" else 3500)
            series[r.category] = n + rng.choice([1, 1, 2])
        else:
            series[r.group] = n + rng.choice([1, 1, 1, 2, 3])
        r.num = "%05d" % n
        assert r.num not in used
        used.add(r.num)
    rows[6:] = sorted(rows[6:], key=lambda r: r.num)
    return rows


def check_quira(rows):
    check_common(rows)
    assert len(rows) == 454
    assert len({r.num for r in rows}) == 454 and all(len(r.num) == 5 and r.num.isdigit() for r in rows)
    assert Counter(r.printer for r in rows) == Counter({"ILC": 252, "I": 46, "LC": 37, "L": 36, "C": 12, "": 71})
    c = Counter(r.corner for r in rows)
    assert c[""] == 3 and c["Kreis"] == 0 and set(c) == {"E", "R", ""}
    f = Counter(r.feature for r in rows)
    assert f == Counter({"": 256, "ID_WIEDERABLÖSBAR": 10, "ID_FLUORESZIEREND": 20, "ID_PHOTOQUALITÄT": 11,
                         "ID_TRANSPARENT": 10, "ID_POLYESTER": 10, "ID_ENDLOS": 67, "ID_MAGNETISCH": 1,
                         "ID_LETTER": 14, "ID_CREAM": 5, "ID_SUPERSTICKY": 5, "ID_SICHERHEITSETIKETT": 3,
                         "A5": 39, "JOIN": 3}), f
    col = Counter(r.colour for r in rows if r.colour)
    assert sum(col.values()) == 54 and set(col) == {"$FFFF", "$FF", "$33CC33", "$CCFF", "$FF9966", "$C0C0C0",
                                                    "$DFF0F2", "$00FF"}, col
    assert len({size_text(r.w, r.h) for r in rows}) == 166
    pages = Counter((r.pw, r.ph) for r in rows)
    for p, n in (((210, 296.35), 225), ((210, 298.46), 78), ((148, 210), 30), ((210, 298.4), 16),
                 ((216, 279.41), 14), ((210, 297), 13)):
        assert pages[p] == n, (p, pages[p])
    cont = [r for r in rows if r.ph == 304.81]
    assert len(cont) == 67 and all(r.feature == "ID_ENDLOS" for r in cont)
    assert min(r.pw for r in cont) == 99.1 and max(r.pw for r in cont) == 366
    assert all(r.ph == 279.41 for r in rows if r.feature == "ID_LETTER")
    rad = Counter(r.r for r in rows)
    assert rad == Counter({0: 252, 2.0: 34, 3.0: 99, 3.18: 66, 1.0: 1, 3.1: 1, 30.0: 1}), rad
    for attr, lo, hi in (("nx", 1, 15), ("ny", 1, 29), ("w", 8, 216), ("h", 5, 298.46), ("rl", 0, 30),
                         ("ro", 0, 34.98), ("ax", 0, 34), ("ay", 0, 48.5)):
        v = [getattr(r, attr) for r in rows]
        assert (min(v), max(v)) == (lo, hi), (attr, min(v), max(v))
    packs = [int(r.pack) for r in rows]
    assert (min(packs), max(packs)) == (5, 500)
    tpl = Counter(r.template for r in rows if r.template)
    assert sum(tpl.values()) == 18 and tpl["QUIRA58404"] == 4 and tpl["Kreis"] == 1, tpl


# --------------------------------------------------------------------------- second catalogue

def build_belvo(rng):
    A4, A5 = (210, 297), (148, 210)
    CONT_H = 304.8
    taken = {"80.00 x 120.00", "8.00 x 8.00", "80.00 x 23.30"}
    rows = []

    def add(num, L, group, **kw):
        nx, ny, w, h, rl, ro, ax, ay, pw, ph = L
        d = dict(pack=None, printer=None, corner=None, feature=None, colour=None, category=None, template=None,
                 r=None)
        d.update(kw)
        row = Row(num, nx, ny, w, h, rl, ro, ax, ay, d["r"], pw, ph, d["pack"], d["printer"], d["corner"],
                  d["feature"], d["colour"], d["category"], d["template"])
        row.group = group
        rows.append(row)
        return row

    L8 = (14, 21, 8, 8, 13.5, 4.5, 1.5, 1.5) + A5
    add("736001", (2, 2, 80, 120, 22.5, 26, 5, 5) + A4, "A4", r=0, pack="10", printer="I", corner="E",
        feature="ID_PHOTOQUALITÄT", colour="", category="Wine label (I)", template="")
    add("736002", L8, "A5", r=0, pack="16", printer="ILC", corner="Kreis", feature="A5", colour="",
        category="Pastille (ILC)", template="QUIRA58404")
    add("736003", (4, 12, 80, 23.3, 10, 0, 0, 2.1, 340, CONT_H), "CONT", r=2, pack="", printer="ILC",
        corner="R", feature="ID_ENDLOS", colour="", category="Continu (ILC)", template="")
    extremes = [
        ("A4", (1, 1, 210, 297, 0, 0, 0, 0) + A4, {}),
        ("A4", (4, 32, 40, 5.9, 15, 7.6, 5, 3) + A4, {"r": 0}),
        ("CONT", (1, 7, 63.5, 36, 12.75, 18.9, 0, 2.5, 89, CONT_H), {}),
        ("CONT", (4, 12, 80, 23.4, 17.5, 6.17, 5, 1.06, 355, CONT_H), {}),
    ]
    for g, L, kw in extremes:
        assert fits(L)
        taken.add(size_text(L[2], L[3]))
    # round labels (pastilles) on A4 and A5
    rounds = [(4, 6, 40, 40, 17, 14.5, 4, 4) + A4, (3, 4, 60, 60, 9, 15, 6, 12) + A4,
              (5, 7, 35, 35, 11.5, 6.5, 4, 5.5) + A4, (7, 10, 24, 24, 16.5, 9.5, 1.5, 4) + A4,
              (2, 3, 50, 50, 19, 18, 10, 12) + A5, (4, 5, 30, 30, 10, 12, 6, 10) + A5]
    for L in rounds:
        assert fits(L)
        taken.add(size_text(L[2], L[3]))
    drawings = [("QUIRA58669", (3, 7, 63.5, 38.1, 7.25, 15.15, 2.5, 0) + A4),
                ("QUIRA58670", (2, 7, 99.1, 38.1, 4.65, 15.15, 2.5, 0) + A4)]
    for code, L in drawings:
        assert fits(L)
        taken.add(size_text(L[2], L[3]))

    targets = {"A4": 100, "A5": 30, "CONT": 24}
    counts = {"A4": 245, "A5": 86, "CONT": 63}
    fixed_sizes = Counter({"A4": 1 + 2 + 4 + 2, "A5": 1 + 2, "CONT": 1 + 2})
    pools = {}
    for g, n in targets.items():
        pool = []
        while len(pool) + fixed_sizes[g] < n:
            if g == "CONT":
                pool.append(cont_layout(rng, CONT_H, 89.5, 354, taken))
            else:
                pw, ph = A4 if g == "A4" else A5
                pool.append(sheet_layout(rng, pw, ph, 13, 31, 8.5, 6, 30, 34, taken))
        pools[g] = pool
    for g, L, kw in extremes:
        add(None, L, g, **kw)
    for code, L in drawings:
        add(None, L, "A4", template=code, r=2.0)
    # 31 pastille rows, 736002 among them
    kreis = [rounds[i % len(rounds)] for i in range(30)]
    for L in kreis:
        add(None, L, "A4" if L[-1] == 297 else "A5", corner="Kreis", template="QUIRA58404", r=0)
    have = Counter(r.group for r in rows)
    for g in targets:
        for L in pick_rows(rng, have[g], pools[g], counts[g]):
            add(None, L, g)
    assert len(rows) == 394, len(rows)

    free = rows[3:]
    for r in free:
        if r.group == "CONT":
            r.feature = "ID_ENDLOS"
        elif r.group == "A5":
            r.feature = "A5"
    a4 = lambda r: r.group == "A4" and r.template is None
    for key, n in (("ID_WIEDERABLÖSBAR", 10), ("ID_PHOTOQUALITÄT", 10), ("ID_TRANSPARENT", 16), ("ID_GOLD", 6),
                   ("ID_FARBIGSORTIERT", 2)):
        assign(rng, free, "feature", key, n, a4)
    for r in free:
        if r.feature is None:
            r.feature = ""
        if r.feature == "ID_PHOTOQUALITÄT":
            r.printer = "I"
        elif r.feature == "ID_TRANSPARENT":
            r.printer = "L"
        elif r.corner == "Kreis" or r.group == "CONT":
            r.printer = "ILC"
    for code, n in (("I", 40 - 11), ("L", 33 - 16), ("LC", 11)):
        assign(rng, free, "printer", code, n, lambda r: r.feature == "")
    for r in free:
        if r.printer is None:
            r.printer = "ILC"
    for r in free:
        if r.group == "CONT":
            r.pack = ""
        elif r.group == "A5":
            r.pack = rng.choice(["10", "16", "25", "50"])
        elif r.feature == "ID_PHOTOQUALITÄT":
            r.pack = rng.choice(["10", "20"])
        else:
            r.pack = rng.choice(["100", "100", "25", "50", "10", "200"])
    # radii: 2 mm or square
    radii = [0] * (173 - 33) + [2.0] * (221 - 1 - 2)
    for r in free:
        if r.r is None and min(r.w, r.h) < 6:
            r.r = 0
            radii.remove(0)
    rest = [r for r in free if r.r is None]
    rng.shuffle(radii)
    assert len(rest) == len(radii), (len(rest), len(radii))
    for r, v in zip(rest, radii):
        r.r = v
    for r in free:
        if r.corner is None:
            r.corner = "R" if r.r > 0 else "E"
    colours = ["$33CC33", "$FF9966", "$00A0FF", "$FFFF", "$00FFFF", "$0000FF", "$FF", "$CCFF", "$800080",
               "$000000", "$FFC0FF", "$0060FF"]
    cand = rng.sample([r for r in free if r.group != "CONT" and r.feature in ("", "A5")], 88)
    for i, r in enumerate(cand):
        r.colour = colours[i] if i < len(colours) else rng.choice(colours)
    for r in free:
        if r.colour is None:
            r.colour = ""
        if r.template is None:
            r.template = ""
    for r in free:
        if r.group == "CONT":
            name = "Continu"
        elif r.corner == "Kreis":
            name = "Pastille"
        elif r.feature == "ID_PHOTOQUALITÄT":
            name = "Photo"
        elif r.printer == "L":
            name = "Envois"
        elif r.w >= 150 and r.h <= 65:
            name = "Lever Arch File"
        elif r.h <= 25:
            name = "Price"
        elif r.w >= 95:
            name = "Shipment"
        else:
            name = "Address"
        r.category = "%s (%s)" % (name, r.printer)
    series = {"A4": 736010, "A5": 737020, "CONT": 737510}
    used = {r.num for r in rows if r.num}
    for r in free:
        n = series[r.group]
        series[r.group] = n + rng.choice([1, 1, 2, 3])
        r.num = "%06d" % n
        assert r.num not in used
        used.add(r.num)
    # two articles listed twice, the second time with other margins
    plain = lambda r: (r.group == "A4" and r.template == "" and r.feature == "" and r.colour == ""
                       and r.printer == "ILC" and r.rl >= 2 and r.ro >= 1)
    for a in rng.sample([r for r in rows[3:] if plain(r)], 2):
        sizes = Counter(size_text(r.w, r.h) for r in rows)
        b = next(r for r in rows[3:] if r.group == "A4" and r.template == "" and r.feature == ""
                 and r.colour == "" and r.printer == "ILC" and r is not a and sizes[size_text(r.w, r.h)] > 1
                 and r.r == a.r and r.num != a.num and size_text(r.w, r.h) != size_text(a.w, a.h))
        for k in ("num", "nx", "ny", "w", "h", "ax", "ay", "pw", "ph", "pack", "corner", "category"):
            setattr(b, k, getattr(a, k))
        b.rl, b.ro = r3(a.rl - 1.5), r3(a.ro - 1)
    rows[3:] = sorted(rows[3:], key=lambda r: r.num)
    return rows


def check_belvo(rows):
    check_common(rows)
    assert len(rows) == 394, len(rows)
    nums = Counter(r.num for r in rows)
    assert all(len(n) == 6 and n.isdigit() for n in nums)
    twice = [n for n, c in nums.items() if c > 1]
    assert len(twice) == 2 and all(nums[n] == 2 for n in twice)
    for n in twice:
        a, b = [r for r in rows if r.num == n]
        assert (a.rl, a.ro) != (b.rl, b.ro)
    assert Counter(r.printer for r in rows) == Counter({"ILC": 310, "I": 40, "L": 33, "LC": 11}), \
        Counter(r.printer for r in rows)
    c = Counter(r.corner for r in rows)
    assert c["Kreis"] == 31 and set(c) == {"E", "R", "Kreis"}
    f = Counter(r.feature for r in rows)
    assert f == Counter({"": 200, "ID_WIEDERABLÖSBAR": 10, "ID_PHOTOQUALITÄT": 11, "ID_TRANSPARENT": 16,
                         "ID_ENDLOS": 63, "ID_GOLD": 6, "ID_FARBIGSORTIERT": 2, "A5": 86}), f
    col = Counter(r.colour for r in rows if r.colour)
    assert sum(col.values()) == 88 and len(col) == 12
    assert len({size_text(r.w, r.h) for r in rows}) == 154, len({size_text(r.w, r.h) for r in rows})
    pages = Counter((r.pw, r.ph) for r in rows)
    assert pages[(210, 297)] == 245 and pages[(148, 210)] == 86, pages
    cont = [r for r in rows if r.ph == 304.8]
    assert len(cont) == 63 and all(r.feature == "ID_ENDLOS" for r in cont)
    assert min(r.pw for r in cont) == 89 and max(r.pw for r in cont) == 355
    assert Counter(r.r for r in rows) == Counter({0: 173, 2.0: 221}), Counter(r.r for r in rows)
    for attr, lo, hi in (("nx", 1, 14), ("ny", 1, 32), ("w", 8, 210), ("h", 5.9, 297)):
        v = [getattr(r, attr) for r in rows]
        assert (min(v), max(v)) == (lo, hi), (attr, min(v), max(v))
    packs = [int(r.pack) for r in rows if r.pack]
    assert (min(packs), max(packs)) == (10, 200)
    tpl = Counter(r.template for r in rows if r.template)
    assert sum(tpl.values()) == 33 and tpl["QUIRA58404"] == 31
    assert all(r.template == "QUIRA58404" for r in rows if r.corner == "Kreis")


def main():
    q = build_quira(random.Random(58401))
    check_quira(q)
    b = build_belvo(random.Random(736001))
    check_belvo(b)
    write(os.path.join(ROOT, "newdoc", "QuiraKatalog.cpp"), "BuildQuiraArtikel", q,
          "Label stock of the edition's own firm, in catalogue order.")
    write(os.path.join(ROOT, "newdoc", "BelvoKatalog.cpp"), "BuildBelvoArtikel", b,
          "Label stock of the second label-paper firm, in catalogue order.")


if __name__ == "__main__":
    main()
