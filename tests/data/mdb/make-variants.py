#!/usr/bin/env python3
"""Writes the variants of the two Access files that the tests read beside
them: values Access keeps but that the originals do not hold, patched into
the files' own pages by the Jet 3 and Jet 4 page layouts.

  V1997_dates.mdb    Table1 with a Single column F and 17 more rows whose
                     DateTime G runs from the year 100 to 9999 (column A holds
                     each date as text, written from Python's calendar; a
                     time of the day 0 as its time), and
                     money at both ends of its range; Table3's column "b" an
                     OLE object.
  V2003_decimals.mdb the Numeric columns of "test" with scales 0, 4, 10, 1
                     and 2 and a value of 20 digits, precision and scale
                     apart in each.

  V2007_numeric.accdb V2003_numeric.mdb with the header of an Access 2007
                     file (.accdb): "Standard ACE DB", version 2.
  V1997_nulls.mdb    V1997_dates.mdb with empty values in Table1's rows:
                     first, middle and all but the last column.

Run from this folder: python3 make-variants.py
"""

import datetime
import struct

ACCESS_EPOCH = datetime.datetime(1899, 12, 30)


def access_date(text):
    """The day number Access stores: days since 30.12.1899; before it the
    whole days count back while the fraction still counts the time of day
    forward (-1.25 is 29.12.1899 06:00)."""
    moment = datetime.datetime.fromisoformat(text)
    day = (moment.date() - ACCESS_EPOCH.date()).days
    seconds = (moment - datetime.datetime.combine(moment.date(), datetime.time())).total_seconds()
    fraction = seconds / 86400.0
    return day - fraction if day < 0 else day + fraction


def jet3_dates():
    data = bytearray(open("V1997_test.mdb", "rb").read())
    page = 2048
    tdef = 29 * page  # Table1
    dpg = 31 * page   # its one data page
    cols = tdef + 0x2B + 8 * 2  # after two real-index entries
    # Column F (the 6th, Double, fixed at 7) becomes a Single of 4 bytes.
    f = cols + 18 * 5
    assert data[f] == 7 and struct.unpack_from("<H", data, f + 16)[0] == 8
    data[f] = 6
    struct.pack_into("<H", data, f + 16, 4)

    # The existing rows keep their values; F now reads the first 4 bytes of
    # their doubles: 0 for row "a", rewritten as 0.15 and 0.05 here.
    row_count = struct.unpack_from("<H", data, dpg + 8)[0]
    offsets = [struct.unpack_from("<H", data, dpg + 10 + 2 * i)[0] for i in range(row_count)]
    starts = sorted(offsets)
    assert row_count == 2
    struct.pack_into("<f4x", data, dpg + offsets[0] + 1 + 7, 0.15)
    struct.pack_into("<f4x", data, dpg + offsets[1] + 1 + 7, 0.05)

    # (A, B, F single, G date, H money in ten-thousandths)
    rows = [
        ("1898-01-01", "vor 1900", 0.1, "1898-01-01", 10000),
        ("1899-01-01", "vor 1900", 1.5, "1899-01-01", 0),
        ("0632-01-01", "fruehes Jahr", 3.4028234663852886e38, "0632-01-01", 0),
        ("0100-01-01", "erstes Jahr", 1.401298464324817e-45, "0100-01-01", 0),
        ("9999-01-01", "letztes Jahr", -0.3, "9999-01-01", 0),
        ("9999-12-31 23:59:59", "letzte Sekunde", 16777216.0, "9999-12-31 23:59:59", 0),
        ("1899-12-30 12:00:00", "Mittag am Tag 0", 2.5, "1899-12-30 12:00:00", 0),
        ("1899-12-29 06:00:00", "Tag -1 morgens", 100.0, "1899-12-29 06:00:00", 0),
        ("1899-12-29 18:00:00", "Tag -1 abends", 1e-7, "1899-12-29 18:00:00", 0),
        ("1850-06-15 13:45:30", "vor 1900 mit Zeit", 0.7, "1850-06-15 13:45:30", 0),
        ("1900-01-01", "erster Tag 1900", 33.3, "1900-01-01", 0),
        ("1900-03-01 08:30:00", "nach dem 29.2.1900", 1e10, "1900-03-01 08:30:00", 0),
        ("2024-06-01 13:45:30", "heute", 0.15, "2024-06-01 13:45:30", 9223372036854775807),
        ("1970-01-01", "Geld am unteren Ende", -2.75, "1970-01-01", -9223372036854775808),
        # Day numbers as they stand: a time of the day 0, the noon of the
        # first day, and a time in the last second Access keeps (shown
        # 23:59:59, not rounded up to a day after it).
        ("12:00:00", "nur Uhrzeit", 0.25, 0.5, 0),
        ("0100-01-01 12:00:00", "erster Tag mittags", 0.5, -657434.5, 0),
        ("9999-12-31 23:59:59", "letzter Augenblick", 0.75, 2958465 + 86399.75 / 86400, 0),
    ]
    template = data[dpg + offsets[0]:dpg + 2048]  # row "a": 9 columns, 2 texts
    assert template[0] == 9
    low = starts[0]
    for n, (a, b, single, date, money) in enumerate(rows):
        fixed = bytes(template[1:32])
        fixed = bytearray(fixed)
        fixed[0] = n % 256                                      # C byte
        struct.pack_into("<h", fixed, 1, n)                     # D integer
        struct.pack_into("<i", fixed, 3, 1000 + n)              # E long
        struct.pack_into("<f4x", fixed, 7, single)              # F single
        day = date if isinstance(date, float) else access_date(date)
        struct.pack_into("<d", fixed, 15, day)                  # G date
        struct.pack_into("<q", fixed, 23, money)                # H money
        texts = a.encode("cp1252") + b.encode("cp1252")
        start = 1 + len(fixed)
        body = bytes([9]) + bytes(fixed) + texts
        eod = start + len(texts)
        # Variable offsets last to first (end of data, B, A), their count,
        # the null mask (I false: its bit clear).
        row = body + bytes([eod, start + len(a), start, 2, 0xFF, 0x00])
        low -= len(row)
        data[dpg + low:dpg + low + len(row)] = row
        struct.pack_into("<H", data, dpg + 10 + 2 * (row_count + n), low)
    total = row_count + len(rows)
    struct.pack_into("<H", data, dpg + 8, total)
    struct.pack_into("<H", data, dpg + 2, low - (10 + 2 * total))
    struct.pack_into("<I", data, tdef + 0x0C, total)

    # Table3 (no rows): its text column "b" becomes an OLE object.
    b = 50 * page + 0x2B + 8 * 2 + 18
    assert data[b] == 10
    data[b] = 11
    open("V1997_dates.mdb", "wb").write(data)


def jet4_decimals():
    data = bytearray(open("V2003_numeric.mdb", "rb").read())
    page = 4096
    tdef = 26 * page  # "test"
    dpg = 28 * page
    cols = tdef + 0x3F

    def column(i, prec, scale):
        c = cols + 25 * i
        assert data[c] == 0x10
        data[c + 11] = prec
        data[c + 12] = scale

    row = dpg + struct.unpack_from("<H", data, dpg + 14)[0]

    def value(i, n):
        """A Numeric is a sign byte and 128 bits as four little-endian
        words, the most significant first."""
        at = row + 2 + 17 * (i - 1)
        words = [(abs(n) >> (32 * k)) & 0xFFFFFFFF for k in (3, 2, 1, 0)]
        data[at:at + 17] = bytes([0x80 if n < 0 else 0]) + b"".join(struct.pack("<I", w) for w in words)

    # Precision and scale apart, so that the one is not taken for the
    # other: col2 (2, 0) holds whole numbers, col6 (10, 1) an amount.
    column(1, 2, 0)    # col2: 1
    column(5, 10, 1)   # col6: -2.5
    value(5, -25)
    column(2, 18, 4)   # col3: 1.2345
    value(2, 12345)
    column(3, 28, 0)   # col4: a card number of 20 digits
    value(3, 12345678901234567890)
    column(4, 28, 10)  # col5: 0.0000000001
    value(4, 1)
    column(6, 18, 2)   # col7: -1234567.50
    value(6, -123456750)
    open("V2003_decimals.mdb", "wb").write(data)


def ace_header():
    """The Jet 4 file with the header Access 2007 writes for its .accdb
    files: the signature "Standard ACE DB" and the version 2."""
    data = bytearray(open("V2003_numeric.mdb", "rb").read())
    assert data[4:19] == b"Standard Jet DB" and data[0x14] == 1
    data[4:19] = b"Standard ACE DB"
    data[0x14] = 2
    open("V2007_numeric.accdb", "wb").write(data)

def jet3_nulls():
    """V1997_nulls.mdb: V1997_dates.mdb with values left out of Table1's
    rows (their bits in the row's null mask cleared): the first column, the
    first two, middle ones, and those just before the last (a yes/no
    column, which Access never leaves empty)."""
    data = bytearray(open("V1997_dates.mdb", "rb").read())
    page = 2048
    dpg = 31 * page
    row_count = struct.unpack_from("<H", data, dpg + 8)[0]
    offsets = [struct.unpack_from("<H", data, dpg + 10 + 2 * i)[0] & 0x1FFF for i in range(row_count)]
    # Row -> the columns (0 = A) it leaves empty.
    empty = {2: [0], 3: [0, 1], 4: [4], 5: [6, 7], 6: [0, 6], 9: [1, 2, 3, 4, 5, 6, 7]}
    for row, columns in empty.items():
        end = min([o for o in offsets if o > offsets[row]], default=page)
        mask = dpg + end - 2  # two bytes: columns A to H, then I's value
        for c in columns:
            data[mask + c // 8] &= ~(1 << (c % 8)) & 0xFF
    open("V1997_nulls.mdb", "wb").write(data)


jet3_dates()
jet4_decimals()
ace_header()
jet3_nulls()
