#pragma once

#include <QLocale>
#include <QString>
#include <QVariant>

// The number formats of a spreadsheet that say more than the number does:
// zero-padded whole numbers ("00000": a postcode 01067), percentages
// ("0.0%": 12,5%), elapsed times ("[h]:mm:ss": 1.5 days as 36:00:00) and
// fixed decimals ("#,##0.00"). A sheet's column of such numbers prints as the
// spreadsheet shows it, while the values stay numbers.
namespace sheetformat {

// The pattern a spreadsheet's number format (its format code, as a
// workbook stores it) shows numbers in, as NumberText prints it: the
// digits of its first section ("#,##0.00", "00000", "0.0%") or its elapsed
// time ("[h]:mm:ss"), with ";(...)" when negatives stand in brackets and
// ";..." when they show without a sign. Empty for the general format and
// for every format that NumberText could not print as the spreadsheet does
// (dates and times of day, fractions, exponents, texts and currency
// symbols, conditions, scaling by thousands): such numbers print plain.
QString ShownPattern(const QString& Format);

// Value (a number cell) as Pattern (from ShownPattern) shows it, with the
// decimal sign and group separator of Locale; null for any other value,
// for a number that is not finite and for an empty pattern.
QString NumberText(const QVariant& Value, const QString& Pattern, const QLocale& Locale = QLocale());

} // namespace sheetformat
