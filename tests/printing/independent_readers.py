#!/usr/bin/python3
"""Reads data-source files with readers that are not the program's own and
writes every cell as JSON, for the test that compares them with what the
program reads (tests/printing/independent_readers_test.cpp).

  workbooks   python3-xlrd (Debian), or a stored listing of another reader
              (--listing FILE: one JSON object per line with the cells of
              each sheet) for the workbooks xlrd refuses
  dBase       python3-dbfread (Debian), memos included
  text files  Python's csv module, with the settings of schema.ini

Each table is shaped as the program shapes it: a workbook's table starts at
its sheet's first used row and column, and that row names the fields; a
text file's first line names them where schema.ini says so (or says
nothing). A cell is null (empty) or an object of one key:

  {"s": text}  {"n": number}  {"d": "yyyy-mm-dd"}  {"dt": "yyyy-mm-ddThh:mm:ss.zzz"}
  {"t": "hh:mm:ss.zzz"}  {"b": true|false}  {"e": "#N/A"}  {"bad": raw text}

A text file's cells are texts, with the readings the text can have beside
them ({"s": "12,50", "alt": [{"n": 12.5}]}): csv knows no types.
"""
import configparser
import csv
import datetime
import decimal
import io
import json
import os
import re
import sys


def iso_time(t):
    return "%02d:%02d:%02d.%03d" % (t.hour, t.minute, t.second, t.microsecond // 1000)


def date_cell(value):
    if isinstance(value, datetime.datetime):
        if (value.hour, value.minute, value.second, value.microsecond) == (0, 0, 0, 0):
            return {"d": value.date().isoformat()}
        return {"dt": value.date().isoformat() + "T" + iso_time(value)}
    if isinstance(value, datetime.date):
        return {"d": value.isoformat()}
    if isinstance(value, datetime.time):
        return {"t": iso_time(value)}
    return None


def number_cell(value):
    if isinstance(value, bool):
        return {"b": value}
    if isinstance(value, decimal.Decimal):
        return {"n": float(value)}
    if isinstance(value, float) and value == int(value) and abs(value) < 2**53:
        return {"n": int(value)}
    return {"n": value}


def table(name, fields, rows):
    # A name met before is named anew by the program (Nr1, Nr2, ...): only
    # its first column is compared by name.
    seen = set()
    named = []
    for f in fields:
        key = f.strip().casefold() if isinstance(f, str) else None
        named.append(f.strip() if key and key not in seen else None)
        if key:
            seen.add(key)
    return {"name": name, "fields": named, "rows": rows}


# --- Workbooks ------------------------------------------------------------------


def shape_sheet(name, cells):
    """cells: {(r, c): cell or None}. The table the program makes of them."""
    used = [(r, c) for (r, c), v in cells.items() if v is not None]
    if not used:
        return table(name, [], [])
    r0 = min(r for r, _ in used)
    c0 = min(c for _, c in used)
    r1 = max(r for r, _ in used)
    c1 = min(max(c for _, c in used), c0 + 254)
    fields = []
    for c in range(c0, c1 + 1):
        h = cells.get((r0, c))
        fields.append(h.get("s") if h and "s" in h else None)
    rows = []
    for r in range(r0 + 1, r1 + 1):
        rows.append([cells.get((r, c)) for c in range(c0, c1 + 1)])
    return table(name, fields, rows)


def xls_tables(path):
    import xlrd

    book = xlrd.open_workbook(path, logfile=open(os.devnull, "w"))
    out = []
    for sheet in book.sheets():
        cells = {}
        for r in range(sheet.nrows):
            for c in range(sheet.ncols):
                cell = sheet.cell(r, c)
                t, v = cell.ctype, cell.value
                if t in (xlrd.XL_CELL_EMPTY, xlrd.XL_CELL_BLANK):
                    continue
                if t == xlrd.XL_CELL_TEXT:
                    cells[(r, c)] = {"s": v} if v != "" else None
                elif t == xlrd.XL_CELL_NUMBER:
                    cells[(r, c)] = number_cell(v)
                elif t == xlrd.XL_CELL_DATE:
                    try:
                        y, mo, d, h, mi, s = xlrd.xldate_as_tuple(v, book.datemode)
                    except Exception:
                        cells[(r, c)] = {"n": v}
                        continue
                    if (y, mo, d) == (0, 0, 0):
                        cells[(r, c)] = date_cell(datetime.time(h, mi, s))
                    else:
                        cells[(r, c)] = date_cell(datetime.datetime(y, mo, d, h, mi, s))
                elif t == xlrd.XL_CELL_BOOLEAN:
                    cells[(r, c)] = {"b": bool(v)}
                elif t == xlrd.XL_CELL_ERROR:
                    cells[(r, c)] = {"e": xlrd.error_text_from_code.get(v, "#%d" % v)}
        out.append(shape_sheet(sheet.name + "$", cells))
    return out


def is_date_format(code):
    """Whether a number format shows a date or a time: y, d, h or s (or m
    beside them) outside quotes, escapes and brackets other than [h]."""
    plain = re.sub(r'"[^"]*"|\\.|\[(?![hms]+\])[^\]]*\]', "", code or "").lower()
    plain = plain.split(";")[0]
    return bool(re.search(r"[ydhs]", plain)) and "general" not in plain


def serial_cell(value, code, date1904):
    epoch = datetime.datetime(1904, 1, 1) if date1904 else datetime.datetime(1899, 12, 30)
    if value < 0:
        return {"n": value}
    if not date1904 and value < 61:
        epoch = datetime.datetime(1899, 12, 31)
    when = epoch + datetime.timedelta(days=value)
    when = when.replace(microsecond=0) + datetime.timedelta(seconds=round(when.microsecond / 1e6))
    plain = re.sub(r'"[^"]*"|\\.|\[[^\]]*\]', "", code).lower()
    if value < 1:
        return date_cell(when.time())
    if not re.search(r"[hs]", plain):
        return {"d": when.date().isoformat()}
    return date_cell(when)


def listing_tables(entry):
    """A stored listing: cells with SheetJS's types (n, s, b, e, d)."""
    errors = {0x00: "#NULL!", 0x07: "#DIV/0!", 0x0F: "#VALUE!", 0x17: "#REF!", 0x1D: "#NAME?",
              0x24: "#NUM!", 0x2A: "#N/A"}
    out = []
    for sheet in entry["sheets"]:
        cells = {}
        for cell in sheet["cells"]:
            t, v = cell.get("t"), cell.get("v")
            key = (cell["r"], cell["c"])
            if t == "s":
                cells[key] = {"s": v} if v != "" else None
            elif t == "n":
                cells[key] = serial_cell(v, cell.get("z"), entry.get("date1904")) \
                    if is_date_format(cell.get("z")) else number_cell(v)
            elif t == "b":
                cells[key] = {"b": bool(v)}
            elif t == "e":
                cells[key] = {"e": errors.get(v, "#%s" % v)}
        out.append(shape_sheet(sheet["name"] + "$", cells))
    return out


# --- dBase --------------------------------------------------------------------------


def dbf_tables(path):
    import dbfread

    class Parser(dbfread.FieldParser):
        # A value the reader cannot take stays as its bytes ("bad"), so
        # that the comparison can name it instead of the whole table failing.
        def parse(self, field, data):
            try:
                return super().parse(field, data)
            except (ValueError, TypeError, UnicodeDecodeError):
                return Bad(data)

    class Bad:
        def __init__(self, data):
            self.data = data

    encoding = None
    with open(path, "rb") as f:
        head = f.read(32)
    if len(head) > 29 and head[29] == 0xF0:
        encoding = "utf-8"
    t = dbfread.DBF(path, load=True, parserclass=Parser, encoding=encoding, char_decode_errors="replace")
    # Visual FoxPro's null flags are no column; pictures and OLE objects
    # are bytes the program leaves out (and names).
    names = [f.name for f in t.fields if f.type not in ("0", "P", "G")]
    rows = []
    for rec in t.records:
        row = []
        for name in names:
            v = rec[name]
            if v is None or v == "":
                row.append(None)
            elif isinstance(v, Bad):
                row.append({"bad": v.data.decode("latin-1")})
            elif isinstance(v, str):
                row.append({"s": v})
            elif isinstance(v, bytes):
                row.append({"bad": v.decode("latin-1")})
            elif isinstance(v, (datetime.date, datetime.time)):
                row.append(date_cell(v))
            else:
                row.append(number_cell(v))
        rows.append(row)
    return [table(os.path.splitext(os.path.basename(path))[0], names, rows)]


# --- Text files ---------------------------------------------------------------------

NUMBER = re.compile(r"^[+-]?(\d+([.,]\d*)?|[.,]\d+)([eE][+-]?\d+)?$")


def number_readings(text):
    """What a number written so can mean: with a decimal point or a decimal
    comma, groups of thousands of the other sign, a currency sign beside it,
    a negative in brackets."""
    t = text.strip().replace("\u00a0", "").replace(" ", "")
    t = re.sub(r"^[€$£]|[€$£]$", "", t)
    if t.startswith("(") and t.endswith(")"):
        t = "-" + t[1:-1]
    out = []
    for point, group in ((".", ","), (",", ".")):
        grouped = r"[+-]?\d{1,3}(" + re.escape(group) + r"\d{3})+(" + re.escape(point) + r"\d*)?"
        u = t.replace(group, "") if re.fullmatch(grouped, t) else t
        if group in u:
            continue
        u = u.replace(point, ".")
        if NUMBER.match(u):
            cell = number_cell(float(u))
            if cell not in out:
                out.append(cell)
    return out


DATE_FORMATS = ["%d.%m.%Y", "%d.%m.%y", "%Y-%m-%d", "%m/%d/%Y", "%d/%m/%Y", "%m/%d/%y", "%d/%m/%y",
                "%Y%m%d", "%d-%b-%y", "%d-%b-%Y", "%Y/%m/%d"]
TIME_FORMATS = ["%H:%M:%S", "%H:%M", "%I:%M:%S %p", "%I:%M %p"]


def date_readings(text):
    t = text.strip()
    out = []
    for f in DATE_FORMATS:
        for tf in [None] + TIME_FORMATS:
            try:
                v = datetime.datetime.strptime(t, f if tf is None else f + " " + tf)
            except ValueError:
                continue
            out.append(date_cell(v))
    for tf in TIME_FORMATS:
        try:
            out.append(date_cell(datetime.datetime.strptime(t, tf).time()))
        except ValueError:
            pass
    return out


def text_cell(text):
    if text == "":
        return None
    alt = number_readings(text) + date_readings(text)
    low = text.strip().lower()
    if low in ("true", "yes", "wahr", "ja", "1", "-1"):
        alt.append({"b": True})
    if low in ("false", "no", "falsch", "nein", "0"):
        alt.append({"b": False})
    cell = {"s": text}
    if alt:
        cell["alt"] = alt
    return cell


def schema_of(path):
    ini = os.path.join(os.path.dirname(path), "schema.ini")
    if not os.path.exists(ini):
        return None
    p = configparser.ConfigParser(interpolation=None, strict=False)
    p.optionxform = str
    with open(ini, encoding="latin-1") as f:
        p.read_string(f.read().lstrip("\ufeff\xef\xbb\xbf"))
    for s in p.sections():
        if s.lower() == os.path.basename(path).lower():
            return {k.lower(): v for k, v in p[s].items()}
    return None


ANSI = 1252


def ansi(raw, codepage):
    # Bytes a Windows code page leaves undefined come back as their own
    # code points, as the system's conversion gives them.
    out = []
    for i in range(len(raw)):
        try:
            out.append(raw[i:i + 1].decode(codepage))
        except UnicodeDecodeError:
            out.append(chr(raw[i]))
    return "".join(out)


def fixed_length(text, schema):
    widths = []
    for i in range(1, 256):
        col = schema.get("col%d" % i)
        if col is None:
            break
        m = re.search(r"\bwidth\s+(\d+)", col, re.I)
        widths.append(int(m.group(1)))
    records = []
    for line in text.splitlines():
        if line == "":
            continue
        row, at = [], 0
        for w in widths:
            row.append(line[at:at + w].strip())
            at += w
        records.append(row)
    return records


def column_names(schema):
    names = []
    for i in range(1, 256):
        col = schema.get("col%d" % i)
        if col is None:
            break
        col = col.strip()
        if col.startswith('"'):
            names.append(col[1:col.index('"', 1)])
        else:
            names.append(col.split()[0])
    return names


def text_tables(path):
    schema = schema_of(path) or {}
    raw = open(path, "rb").read()
    charset = schema.get("characterset", "").strip().lower()
    if raw.startswith(b"\xef\xbb\xbf"):
        text = raw[3:].decode("utf-8")
    elif raw.startswith(b"\xff\xfe"):
        text = raw[2:].decode("utf-16-le")
    elif raw.startswith(b"\xfe\xff"):
        text = raw[2:].decode("utf-16-be")
    elif charset in ("65001", "utf-8", "utf8"):
        text = raw.decode("utf-8")
    elif charset in ("1200", "unicode"):
        text = raw.decode("utf-16-le")
    elif charset.isdigit():
        text = ansi(raw, "cp" + charset)
    else:
        try:
            text = raw.decode("utf-8")
        except UnicodeDecodeError:
            text = ansi(raw, "cp%d" % ANSI)
    fmt = schema.get("format", "CSVDelimited").strip()
    delimiter = ","
    if fmt.lower() == "tabdelimited":
        delimiter = "\t"
    elif fmt.lower().startswith("delimited(") and fmt.endswith(")"):
        delimiter = fmt[len("delimited("):-1] or ","
    lines = text.splitlines(keepends=True)
    if lines and lines[0].lower().startswith("sep=") and len(lines[0].strip()) == 5:
        delimiter = lines[0].strip()[4]
        lines = lines[1:]
    if fmt.lower() == "fixedlength":
        records = fixed_length(text, schema)
    else:
        records = list(csv.reader(io.StringIO("".join(lines)), delimiter=delimiter))
    header = schema.get("colnameheader", "true").strip().lower() == "true"
    fields = records[0] if header and records else []
    body = records[1:] if header else records
    named = column_names(schema)
    fields = named + fields[len(named):]
    while body and all(v == "" for v in body[-1]):
        body.pop()
    width = max([len(fields)] + [len(r) for r in body])
    rows = [[text_cell(r[c]) if c < len(r) else None for c in range(width)] for r in body]
    return [table(os.path.basename(path).replace(".", "#"), fields + [None] * (width - len(fields)), rows)]


def main(argv):
    listings = {}
    files = []
    it = iter(argv)
    for a in it:
        if a == "--ansi":
            global ANSI
            ANSI = int(next(it))
        elif a == "--listing":
            for line in open(next(it), encoding="utf-8"):
                entry = json.loads(line)
                listings[entry["file"]] = entry
        else:
            files.append(a)
    out = []
    for path in files:
        ext = os.path.splitext(path)[1].lower()
        try:
            if ext == ".xls":
                name = os.path.basename(path)
                try:
                    tables = xls_tables(path)
                except Exception as e:
                    if name not in listings:
                        raise
                    tables = listing_tables(listings[name])
            elif ext == ".dbf":
                tables = dbf_tables(path)
            else:
                tables = text_tables(path)
            out.append({"file": path, "tables": tables})
        except Exception as e:
            out.append({"file": path, "error": "%s: %s" % (type(e).__name__, e)})
    json.dump({"files": out}, sys.stdout, ensure_ascii=False)


if __name__ == "__main__":
    main(sys.argv[1:])
