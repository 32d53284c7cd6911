#!/usr/bin/env python3
"""Writes two Access 2010 databases (.accdb) with calculated columns, page by
page after the published description of the format (the Jet 4 pages that
Access 2007 and later keep, mdbtools' HACKING.md):

  V2010_calculated.accdb          the table "Personal": four columns of its
                                  own and fifteen calculated ones, of every
                                  kind of result, in three rows.
  V2010_calculated_damaged.accdb  the same with stored results that cannot
                                  be read (lengths beyond their place, a
                                  payload too short for its kind, a memo on a
                                  page that is not there or running in a
                                  circle) and a calculated column whose
                                  descriptor is a yes/no column.

A calculated column carries the flags 0xC0 in the second flag byte of its
descriptor (byte 16). Its result is stored in the row in the variable part,
whatever its kind: a wrapper of 23 bytes around the value, whose length
stands as 4 bytes at offset 16 and the value after it at offset 20. The
column's property "ResultType" (a byte, a column type code) names the kind
of the value; the descriptor's own type may differ (Access writes a Double
for a currency result, an Integer for a yes/no one, a Text of length 0 for
a memo). A memo result is a long value as any memo: the row holds its
12-byte header and the wrapped text lies in it or on LVAL pages. The
payloads: a yes/no value one byte (0xFF true), a Decimal 16 bytes (a 2-byte
length, the scale, the sign 0x80 for negative, then the mantissa as its
high 32 bits and its low 64 bits, each little-endian), the others as in a
column of their kind.

The first page is the header page of V2007_numeric.accdb with the version
byte of Access 2010 (3). The catalogue (MSysObjects, page 2) has the columns
mdbtools reads: Id, Flags, Type, Name, LvProp.

Run from this folder: python3 make-calculated.py
"""

import datetime
import struct
import uuid

PAGE = 4096

# Column type codes.
BOOL, BYTE, INT, LONG, MONEY, SINGLE, DOUBLE, DATETIME = 1, 2, 3, 4, 5, 6, 7, 8
BINARY, TEXT, OLE, MEMO, GUID, NUMERIC = 9, 10, 11, 12, 15, 16

FIXED_SIZE = {BYTE: 1, INT: 2, LONG: 4, MONEY: 8, SINGLE: 4, DOUBLE: 8, DATETIME: 8, GUID: 16, NUMERIC: 17}


def ucs2(text):
    return text.encode("utf-16-le")


def compressed(text):
    """Jet 4's compressed text: FF FE, then one byte a character below 256;
    a 0 byte switches to two bytes a character and back."""
    out = bytearray(b"\xff\xfe")
    narrow = True
    for ch in text:
        wide = ord(ch) > 255
        if wide == narrow:
            out.append(0)
            narrow = not wide
        out += bytes([ord(ch)]) if narrow else ucs2(ch)
    return bytes(out)


def jet_text(text):
    """A text as Access writes it with Unicode compression on: compressed
    where every character is below 256."""
    return compressed(text) if all(ord(ch) < 256 for ch in text) else ucs2(text)


def wrapped(payload, length=None):
    """A stored result: 16 bytes Access keeps for itself (seen as 00 00 00 10
    and zeros), the length, the value, 3 bytes more."""
    head = bytes([0, 0, 0, 0x10]) + bytes(12)
    return head + struct.pack("<I", len(payload) if length is None else length) + payload + bytes(3)


def access_day(moment):
    """Days since 30.12.1899; before it the whole days count back and the
    fraction is still the time of day."""
    epoch = datetime.datetime(1899, 12, 30)
    day = (moment.date() - epoch.date()).days
    fraction = (moment - datetime.datetime.combine(moment.date(), datetime.time())).total_seconds() / 86400
    return day - fraction if day < 0 else day + fraction


def decimal(mantissa, scale, negative=False):
    high, low = mantissa >> 64, mantissa & (2**64 - 1)
    assert high < 2**32
    return struct.pack("<HBB", 14, scale, 0x80 if negative else 0) + struct.pack("<IQ", high, low)


class Column:
    def __init__(self, name, kind, *, length=None, fixed_at=None, result=None, expression=None,
                 prec=0, scale=0):
        self.name, self.kind, self.result, self.expression = name, kind, result, expression
        self.length = FIXED_SIZE.get(kind, 0) if length is None else length
        self.fixed_at, self.prec, self.scale = fixed_at, prec, scale
        self.calculated = expression is not None


def descriptor(c, number, var_index):
    flags = 0x13 if c.fixed_at is not None else 0x12
    ext = 0xC0 if c.calculated else (0x01 if c.kind in (TEXT, MEMO) else 0)
    misc = struct.pack("<H", 0x0409) if c.kind in (TEXT, MEMO) else bytes([c.prec, c.scale])
    return (bytes([c.kind]) + struct.pack("<I", 1625) + struct.pack("<HHH", number, var_index, number) + misc +
            bytes(2) + bytes([flags, ext]) + bytes(4) +
            struct.pack("<HH", c.fixed_at or 0, c.length))


def tdef(columns, rows, usage, system=False):
    """A table definition page: the header, no indexes, the columns' descriptors
    and names, the end of the variable columns' usage list."""
    var_cols = [c for c in columns if c.fixed_at is None]
    body = bytearray(PAGE)
    body[0:2] = b"\x02\x01"
    struct.pack_into("<I", body, 12, 1625)
    struct.pack_into("<I", body, 16, rows)
    body[40] = 0x53 if system else 0x4E
    struct.pack_into("<HHH", body, 41, len(columns), len(var_cols), len(columns))
    struct.pack_into("<II", body, 47, 0, 0)
    struct.pack_into("<II", body, 55, usage, usage)
    at = 63
    for n, c in enumerate(columns):
        d = descriptor(c, n, var_cols.index(c) if c in var_cols else 0)
        assert len(d) == 25
        body[at:at + 25] = d
        at += 25
    for c in columns:
        name = ucs2(c.name)
        body[at:at + 2 + len(name)] = struct.pack("<H", len(name)) + name
        at += 2 + len(name)
    body[at:at + 2] = b"\xff\xff"
    at += 2
    struct.pack_into("<I", body, 8, at - 8)
    struct.pack_into("<H", body, 2, PAGE - at - 8)
    return bytes(body)


def row(columns, values):
    """A Jet 4 row: the column count, the fixed columns at their places, the
    variable ones one after the other, then (from the end backwards) the
    null mask, the count of variable columns and their offsets, last to
    first after the end of the data. values[n] is None for a null."""
    fixed_size = max((c.fixed_at + c.length for c in columns if c.fixed_at is not None), default=0)
    fixed = bytearray(fixed_size)
    mask = bytearray((len(columns) + 7) // 8)
    var = [c for c in columns if c.fixed_at is None]
    data = bytearray()
    offsets = []
    start = 2 + fixed_size
    for n, c in enumerate(columns):
        v = values[n]
        if v is not None:
            mask[n // 8] |= 1 << (n % 8)
        if c.fixed_at is not None and v is not None:
            fixed[c.fixed_at:c.fixed_at + len(v)] = v
    for c in var:
        offsets.append(start + len(data))
        v = values[columns.index(c)]
        if v is not None:
            data += v
    eod = start + len(data)
    table = struct.pack("<H", eod) + b"".join(struct.pack("<H", o) for o in reversed(offsets))
    return struct.pack("<H", len(columns)) + bytes(fixed) + bytes(data) + table + \
        struct.pack("<H", len(var)) + bytes(mask)


def data_page(owner, rows):
    """A data page of owner (a page number, or b"LVAL"): rows from its end
    backwards, their offsets after the header."""
    page = bytearray(PAGE)
    page[0:2] = b"\x01\x01"
    page[4:8] = owner if isinstance(owner, bytes) else struct.pack("<I", owner)
    struct.pack_into("<H", page, 12, len(rows))
    end = PAGE
    for n, r in enumerate(rows):
        end -= len(r)
        assert end > 14 + 2 * len(rows), "page full"
        page[end:end + len(r)] = r
        struct.pack_into("<H", page, 14 + 2 * n, end)
    struct.pack_into("<H", page, 2, end - (14 + 2 * len(rows)))
    return bytes(page)


def usage_map(page):
    """A map of type 0 from page 0 on with the bit of one page."""
    bits = bytearray(64)
    bits[page // 8] |= 1 << (page % 8)
    return b"\x00" + struct.pack("<I", 0) + bytes(bits)


def memo_header(length, kind, pointer=0):
    """The 12 bytes of a long value in its row: the length with the kind in
    its top bits (0x80 in the row, 0x40 one LVAL row, 0 a chain), the row
    it starts on (page << 8 | row), 4 bytes of a time stamp."""
    return struct.pack("<III", length | kind, pointer, 0)


def properties(chunks):
    """The LvProp of a table: "MR2", the names, then a block of values for
    each named column."""
    names = []
    for _, entries in chunks:
        for name, _, _ in entries:
            if name not in names:
                names.append(name)
    out = bytearray(b"MR2\x00")
    block = b"".join(struct.pack("<H", len(ucs2(n))) + ucs2(n) for n in names)
    out += struct.pack("<IH", 6 + len(block), 0x80) + block
    for column, entries in chunks:
        values = b"".join(struct.pack("<HBBHH", 8 + len(v), 0, t, names.index(n), len(v)) + v
                          for n, t, v in entries)
        head = struct.pack("<H", len(ucs2(column))) + ucs2(column)
        inner = struct.pack("<I", 4 + len(head) + len(values)) + head + values
        out += struct.pack("<IH", 6 + len(inner), 1) + inner
    return bytes(out)


def build(damaged):
    # Pages: 0 header, 1 unused, 2 catalogue, 3 its rows, 4 usage maps,
    # 5 "Personal", 6 its rows, 7 to 9 long values.
    pages = [bytes(PAGE)] * 10
    header = bytearray(open("V2007_numeric.accdb", "rb").read(PAGE))
    assert header[4:19] == b"Standard ACE DB"
    header[0x14] = 3
    pages[0] = bytes(header)

    catalog = [Column("Id", LONG, fixed_at=0), Column("Flags", LONG, fixed_at=4),
               Column("Type", INT, fixed_at=8), Column("Name", TEXT, length=510),
               Column("LvProp", OLE)]
    pages[2] = tdef(catalog, 2, 4 << 8, system=True)

    c = [
        Column("ID", LONG, fixed_at=0),
        Column("Vorname", TEXT, length=100),
        Column("Nachname", TEXT, length=100),
        Column("Gehalt", MONEY, fixed_at=4),
        Column("NameKomplett", TEXT, length=100 + 23, result=TEXT, expression='[Nachname] & ", " & [Vorname]'),
        Column("AlleNamen", TEXT, length=0, result=MEMO,
               expression='[Vorname] & " " & [Nachname] & " / " & [NameKomplett]'),
        Column("Monatsgehalt", DOUBLE, length=39, result=MONEY, expression="[Gehalt]/12"),
        Column("Wochengehalt", DOUBLE, length=39, result=NUMERIC, expression="CDec([Gehalt])/52"),
        Column("IstReich", INT, length=39, result=BOOL, expression="[Gehalt]>100000"),
        Column("Anteil", NUMERIC, length=39, result=SINGLE, expression="CSng([ID]*50.325)"),
        Column("Faktor", DOUBLE, length=39, result=DOUBLE, expression="[ID]*1.5"),
        Column("Jubilaeum", DATETIME, length=39, result=DATETIME, expression="DateSerial(2024,6,1)"),
        Column("Jahre", LONG, length=39, result=LONG, expression="[ID]*268435456"),
        Column("Stufe", INT, length=39, result=INT, expression="-[ID]"),
        Column("Klasse", BYTE, length=39, result=BYTE, expression="[ID]*100"),
        Column("Kennung", GUID, length=39, result=GUID, expression="{guid {...}}"),
        Column("GrosseZahl", DOUBLE, length=39, result=NUMERIC, expression="CDec([Gehalt])/17.6976"),
        # Left out, and named: no result type, a result of binary data.
        Column("OhneTyp", DOUBLE, length=39, expression="[ID]"),
        Column("Bild", BINARY, length=39, result=BINARY, expression="[ID]"),
    ]
    if damaged:
        # A calculated yes/no column of the yes/no kind: its value would be
        # a bit of the null mask, where no stored result is.
        c.append(Column("Schalter", BOOL, length=0, result=BOOL, expression="True"))

    long_text = ("Ein langer Name, " * 200)[:3000]
    guid1 = uuid.UUID("6f9619ff-8b86-d011-b42d-00c04fc964ff")
    guid2 = uuid.UUID("01234567-89ab-cdef-0123-456789abcdef")
    rows = [
        # ID, Vorname, Nachname, Gehalt, then the results.
        [1, "Bruce", "Wayne", 1000000,
         ("text", compressed("Wayne, Bruce")),
         ("inline", "Bruce Wayne / Wayne, Bruce"),
         struct.pack("<q", 833333333),
         decimal(192307692307692, 10),
         b"\xff",
         struct.pack("<f", 50.325),
         struct.pack("<d", 1.5),
         struct.pack("<d", access_day(datetime.datetime(2024, 6, 1, 13, 45, 30))),
         struct.pack("<i", 268435456),
         struct.pack("<h", -2),
         bytes([200]),
         guid1.bytes_le,
         decimal(56505085819424791296572280180, 18),
         struct.pack("<d", 2.0), b"\x01\x02\x03\x04"],
        [2, "Ζωή", "Смирнова", -12345000,
         ("text", ucs2("Смирнова, Ζωή")),
         ("single", "Ζωή Смирнова / Смирнова, Ζωή"),
         struct.pack("<q", -1028750),
         decimal(123456789012345678901234, 2, negative=True),
         b"\x00",
         struct.pack("<f", 0.15),
         struct.pack("<d", -0.1),
         struct.pack("<d", access_day(datetime.datetime(1850, 6, 15))),
         struct.pack("<i", -1),
         struct.pack("<h", 32767),
         bytes([0]),
         guid2.bytes_le,
         decimal(784734499180612994241100748, 28, negative=True),
         struct.pack("<d", 3.0), b"\x05"],
        [3, "John", "Doe", None,
         ("text", compressed("Doe, Jöhn € 1")),
         ("chain", long_text),
         None,            # a null, by its bit of the null mask
         b"",             # an empty result
         b"\xff",
         struct.pack("<f", 1e-7),
         struct.pack("<d", 1e300),
         struct.pack("<d", 0.5),  # a time of the day 0
         struct.pack("<i", 0),
         struct.pack("<h", -32768),
         bytes([255]),
         None,
         decimal(0, 8),
         None, None],
    ]

    lval_pages = {7: [], 8: [], 9: []}

    def long_value(kind, value):
        payload = wrapped(ucs2(value))
        if kind == "inline":
            return memo_header(len(payload), 0x80000000) + payload
        if kind == "single":
            lval_pages[7].append(payload)
            pointer = 7 << 8 | (len(lval_pages[7]) - 1)
            if damaged:
                pointer = 40 << 8  # a page past the end
            return memo_header(len(payload), 0x40000000, pointer)
        # A chain over two pages: each piece the next piece's place, then its bytes.
        half = len(payload) // 2
        second = 9 << 8 | len(lval_pages[9])
        lval_pages[9].append(struct.pack("<I", 0) + payload[half:])
        first = 8 << 8 | len(lval_pages[8])
        # Damaged: the first piece names itself as the next, without end.
        lval_pages[8].append(struct.pack("<I", first if damaged else second) + payload[:half])
        return memo_header(len(payload), 0, first)

    data_rows = []
    for r in rows:
        values = [struct.pack("<i", r[0]), jet_text(r[1]), jet_text(r[2]),
                  None if r[3] is None else struct.pack("<q", r[3] * 10000)]
        results = r[4:]
        values.append(wrapped(results[0][1]))
        values.append(long_value(*results[1]))
        for v in results[2:]:
            values.append(None if v is None else wrapped(v))
        if damaged:
            values.append(None)
        data_rows.append(values)

    if damaged:
        names = [col.name for col in c]
        at = {n: names.index(n) for n in names}
        # Row 1: Monatsgehalt claims more bytes than its place holds; Faktor
        # is shorter than a wrapper.
        data_rows[0][at["Monatsgehalt"]] = wrapped(struct.pack("<q", 833333333), length=100)
        data_rows[0][at["Faktor"]] = bytes(10)
        # Row 2: a Double of 3 bytes, a Decimal of scale 200.
        data_rows[1][at["Faktor"]] = wrapped(b"\x01\x02\x03")
        data_rows[1][at["Wochengehalt"]] = wrapped(decimal(1, 200))
        # Row 3: a Long of 2 bytes.
        data_rows[2][at["Jahre"]] = wrapped(b"\x01\x02")

    pages[6] = data_page(5, [row(c, v) for v in data_rows])
    pages[5] = tdef(c, len(rows), 4 << 8 | 1)
    for p, pieces in lval_pages.items():
        pages[p] = data_page(b"LVAL", pieces)
    pages[4] = data_page(0, [usage_map(3), usage_map(6)])

    props = properties([(col.name, [("Expression", MEMO, ucs2(col.expression))] +
                         ([("ResultType", BYTE, bytes([col.result]))] if col.result is not None else []))
                        for col in c if col.calculated])
    # MSysObjects itself (a system table) and "Personal" with its properties
    # in the row.
    entries = [
        [struct.pack("<i", 2), struct.pack("<I", 0x80000000), struct.pack("<h", 1), ucs2("MSysObjects"), None],
        [struct.pack("<i", 5), struct.pack("<I", 0), struct.pack("<h", 1), ucs2("Personal"),
         memo_header(len(props), 0x80000000) + props],
    ]
    pages[3] = data_page(2, [row(catalog, e) for e in entries])
    return b"".join(pages)


open("V2010_calculated.accdb", "wb").write(build(False))
open("V2010_calculated_damaged.accdb", "wb").write(build(True))
