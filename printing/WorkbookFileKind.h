#pragma once

#include <QByteArray>
#include <QString>

// What a file chosen as an .xls workbook is when it is none, as the user
// knows it: a spreadsheet program opens many kinds of files under that
// name, and its user needs to hear which one to save it as .xls.
namespace datasource {

// A zip package of a later workbook: ".xlsx", ".xlsm" (macros allowed, told
// by its content types), ".xlsb" or ".ods"; empty for any other file.
QString LaterWorkbookKind(const QByteArray& Data);

// A text file that a spreadsheet program opens as a sheet: "HTML",
// "XML 2003 (SpreadsheetML)", "SYLK", "DIF" or "CSV"; empty for bytes that
// are no text.
QString SheetTextKind(const QByteArray& Data);

// The content types of a zip package ("[Content_Types].xml"), unpacked;
// empty where the package has none or it cannot be read. At most MaxBytes.
QByteArray ZipContentTypes(const QByteArray& Data, qsizetype MaxBytes = 1 << 20);

} // namespace datasource
