#!/usr/bin/env python3
"""Writes the short manuals shipped beside the programs (editions/manual/).

Plain PDF 1.4, A4, Helvetica in WinAnsiEncoding; only the standard library.
Run by hand after changing the texts: scripts/make-manual.py
"""
import os

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "editions", "manual")

TEXTS = {
    "deu": ("QUIRA Etikettensoftware - Kurzanleitung", [
        ("h", "Ein neues Dokument"),
        ("p", "Wählen Sie Datei > Neu. Das Programm legt ein Dokument an und zeigt das Etikett"),
        ("p", "in voller Größe. Jedes Dokument hat ein oder mehrere Designs."),
        ("h", "Dokumente öffnen und speichern"),
        ("p", "Datei > Öffnen lädt ein gespeichertes Dokument. Sie können Dokumente auch auf"),
        ("p", "das Programmfenster ziehen. Datei > Speichern sichert das aktive Dokument; die"),
        ("p", "vier zuletzt gespeicherten Dokumente stehen unten im Menü Datei."),
        ("h", "Ansicht"),
        ("p", "Im Menü Ansicht wählen Sie die Vergrößerung. Gitter und Druckerränder lassen sich"),
        ("p", "in der Symbolleiste ein- und ausschalten."),
        ("h", "Sprache"),
        ("p", "Im Menü Sprache wechseln Sie die Sprache des Programms. Die Wahl gilt auch beim"),
        ("p", "nächsten Start."),
        ("h", "Fenster"),
        ("p", "Das Menü Fenster ordnet die offenen Dokumente übereinander, nebeneinander oder"),
        ("p", "überlappend an und listet alle offenen Dokumente."),
    ]),
    "eng": ("QUIRA label software - short manual", [
        ("h", "A new document"),
        ("p", "Choose File > New. The program makes a document and shows the whole label."),
        ("p", "Each document has one or more designs."),
        ("h", "Opening and saving documents"),
        ("p", "File > Open loads a saved document. You can also drop documents on the"),
        ("p", "program window. File > Save saves the active document; the four documents"),
        ("p", "saved last are listed at the bottom of the File menu."),
        ("h", "View"),
        ("p", "The View menu sets the zoom. The toolbar switches the grid and the printer"),
        ("p", "margins on and off."),
        ("h", "Language"),
        ("p", "The Language menu switches the language of the program. The choice is kept for"),
        ("p", "the next start."),
        ("h", "Windows"),
        ("p", "The Window menu tiles the open documents horizontally or vertically, cascades"),
        ("p", "them and lists every open document."),
    ]),
}


def escape(text):
    raw = text.encode("cp1252")
    out = bytearray()
    for b in raw:
        if b in (0x28, 0x29, 0x5C):
            out += b"\\" + bytes([b])
        elif b >= 0x80:
            out += b"\\%03o" % b
        else:
            out.append(b)
    return bytes(out)


def make(title, body):
    lines = [b"BT", b"/F2 18 Tf", b"56 780 Td", b"(" + escape(title) + b") Tj"]
    y = 780
    for kind, text in body:
        step = 30 if kind == "h" else 16
        lines.append(b"0 -%d Td" % step)
        lines.append(b"/F2 12 Tf" if kind == "h" else b"/F1 11 Tf")
        lines.append(b"(" + escape(text) + b") Tj")
        y -= step
    lines.append(b"ET")
    content = b"\n".join(lines) + b"\n"
    objects = [
        b"<< /Type /Catalog /Pages 2 0 R >>",
        b"<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        b"<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] /Resources << /Font << /F1 4 0 R /F2 5 0 R >> >> /Contents 6 0 R >>",
        b"<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>",
        b"<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica-Bold /Encoding /WinAnsiEncoding >>",
        b"<< /Length %d >>\nstream\n" % len(content) + content + b"endstream",
        b"<< /Title (" + escape(title) + b") /Producer (QUIRA) >>",
    ]
    pdf = bytearray(b"%PDF-1.4\n%\xe2\xe3\xcf\xd3\n")
    offsets = []
    for i, body_obj in enumerate(objects, start=1):
        offsets.append(len(pdf))
        pdf += b"%d 0 obj\n" % i + body_obj + b"\nendobj\n"
    xref = len(pdf)
    pdf += b"xref\n0 %d\n" % (len(objects) + 1)
    pdf += b"0000000000 65535 f \n"
    for off in offsets:
        pdf += b"%010d 00000 n \n" % off
    pdf += b"trailer\n<< /Size %d /Root 1 0 R /Info %d 0 R >>\n" % (len(objects) + 1, len(objects))
    pdf += b"startxref\n%d\n%%%%EOF\n" % xref
    return bytes(pdf)


def main():
    os.makedirs(OUT, exist_ok=True)
    for code, (title, body) in TEXTS.items():
        with open(os.path.join(OUT, "Handbuch_%s.pdf" % code), "wb") as f:
            f.write(make(title, body))


if __name__ == "__main__":
    main()
