#pragma once

// A workbook as a spreadsheet user makes one, written by python3-xlwt: the
// sheet "Adressen" whose table starts at C5, with postcodes formatted
// "00000", shares "0.0%" and "0%", durations "[h]:mm:ss" and "[hh]:mm",
// amounts "#,##0.00", a column of a date, a text and a postcode, error
// cells, and headings that are a date and a number.

#include "DataSourceSupport.h"

#include <QString>

namespace xlsbook {

inline const char* const FormatsBookScript = R"(
import xlwt, datetime, sys
wb = xlwt.Workbook(encoding='utf-8')
ws = wb.add_sheet('Adressen')
def st(f):
    return xlwt.easyxf(num_format_str=f)
heads = ['Name', 'PLZ', 'Ort', 'Anteil', 'Quote', 'Dauer', 'Stunden', 'Betrag', 'Gemischt', 'Fehler',
         (datetime.date(2021, 1, 2), 'DD.MM.YYYY'), 1.5]
rows = [
  ['Anna', (1067, '00000'), 'Dresden', (0.125, '0.0%'), (0.125, '0%'), (1.5, '[h]:mm:ss'), (2.0, '[hh]:mm'),
   (1234.5, '#,##0.00'), (datetime.date(2021, 1, 2), 'DD.MM.YYYY'), ('error', 0x2A), 1, 'a'],
  ['Bernd', (4109, '00000'), 'Leipzig', (1, '0.0%'), (0.07, '0%'),
   (10 + 15 / 24 + 10 / 1440 + 5 / 86400, '[h]:mm:ss'), (0.25, '[hh]:mm'), (-7.25, '#,##0.00'), 'Text',
   ('error', 0x07), 2, 'b'],
  ['Clara', (80331, '00000'), 'München', (0.0005, '0.0%'), (0.5, '0%'), (2.0, '[h]:mm:ss'), (1.5, '[hh]:mm'),
   (1000000, '#,##0.00'), (1067, '00000'), ('error', 0x0F), 3, 'c'],
]
def put(r, c, v):
    if isinstance(v, tuple) and v[0] == 'error':
        ws.row(r).set_cell_error(c, v[1])
    elif isinstance(v, tuple):
        ws.write(r, c, v[0], st(v[1]))
    else:
        ws.write(r, c, v)
for c, v in enumerate(heads):
    put(4, 2 + c, v)
for r, row in enumerate(rows):
    for c, v in enumerate(row):
        put(5 + r, 2 + c, v)
wb.save(sys.argv[1])
)";

inline bool WriteFormatsBook(const QString& Path, QString* Output = nullptr)
{
  return RunPython(QString::fromUtf8(FormatsBookScript), {Path}, Output);
}

} // namespace xlsbook
