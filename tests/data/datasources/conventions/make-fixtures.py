#!/usr/bin/python3
"""Writes the data files of tests/printing/source_conventions_test.cpp as
other programs write them: the CSV files with Python's csv module, the dBase
and Visual FoxPro tables with python3-dbf. Run it in this folder; schema.ini
beside them is written by hand (the text file dialog writes such sections).
"""
import csv
import datetime
from decimal import Decimal

import dbf


def write_csv(name, rows, delimiter=','):
    with open(name, 'w', newline='', encoding='utf-8') as f:
        csv.writer(f, delimiter=delimiter, lineterminator='\r\n').writerows(rows)


# Slash dates as a British spreadsheet writes them (day first); "datum"
# holds a day above 12, "termin" none.
write_csv('termine-gb.csv', [
    ['name', 'datum', 'termin'],
    ['Ida', '03/04/2020', '03/04/2020'],
    ['Otto', '05/06/2021', '05/06/2021'],
    ['Eva', '01/02/1925', '01/02/1925'],
    ['Paul', '25/12/2020', '11/12/2020'],
])

# SIM card (ICCID) and shipment numbers of 19 to 23 digits beside the
# largest 64-bit number, and amounts of more digits than a double holds.
write_csv('karten.csv', [
    ['karte', 'betrag'],
    ['89490200001234567890', '12345678901234567.89'],
    ['9223372036854775807', '0.1'],
    ['8949020000123456789', '-98765432109876543210.5'],
    ['12345678901234567890123', '2.5'],
])

# Amounts with thousands separators, German and English.
write_csv('betraege-de.csv', [
    ['nr', 'betrag'],
    ['1', '1.000,50'],
    ['2', '999,99'],
    ['3', '10,00'],
    ['4', '1.234,56'],
    ['5', '12.345,67'],
], delimiter=';')
write_csv('amounts-en.csv', [
    ['nr', 'amount'],
    ['1', '1,000.50'],
    ['2', '999.99'],
    ['3', '10.00'],
    ['4', '1,234.56'],
    ['5', '12,345.67'],
])

# A dBase III table: a 19-digit whole number (python3-dbf writes numbers
# through a double, so the value is one a double holds) and amounts with
# two decimals.
t = dbf.Table('lager.dbf', 'nr N(19,0); betrag N(10,2); menge N(5,0)', dbf_type='db3', codepage='cp1252')
t.open(dbf.READ_WRITE)
t.append((1234567890123456768, 1234.5, 7))
t.append((-42, 0.1, 0))
t.append((None, None, None))
t.close()

# A Visual FoxPro table with integer, currency, date-time, double, memo and
# picture columns, each of which may be null; the second record is all
# nulls.
t = dbf.Table('kunden.dbf',
              'name C(10) null; nr I null; preis Y null; zeit T null; gewicht B null; notiz M null; bild P null',
              dbf_type='vfp', codepage='cp1252')
t.open(dbf.READ_WRITE)
N = dbf.Null
t.append(('Ida', 4711, Decimal('1234.5'), datetime.datetime(2020, 12, 24, 13, 45, 30), 2.5, 'Grüße',
          b'\x89PNG\r\n\x1a\n'))
t.append((N, N, N, N, N, N, N))
t.append(('Otto', -5, Decimal('-12345678901234.5678'), datetime.datetime(1925, 3, 15, 8, 5, 0), 0.1, '',
          None))
t.close()
