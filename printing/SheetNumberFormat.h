#pragma once

#include "printing/ExactNumber.h"

#include <QLocale>
#include <QString>
#include <QStringView>
#include <QVariant>

#include <optional>

// The number formats of a spreadsheet that say more than the number does,
// printed as the spreadsheet shows them: zero-padded codes ("00000": a
// postcode 01067; "0\-00000\-00000\-0": a UPC 0-42272-00558-1), literal
// text and currency symbols ("#,##0.00 €", "[$€-407] #,##0.00"), sections
// for negatives and zero ("#,##0.00;(#,##0.00);0.00"), accounting formats
// ("_-* #,##0.00 €_-": a padding "_x" is one blank, a fill "*x" is left
// out), percentages, thousands scaling ("#,##0,"), exponents ("0.00E+00"),
// fractions ("# ?/?") and elapsed times ("[h]:mm:ss": 1.5 days as
// 36:00:00). A sheet's numbers print so, while the values stay numbers.
namespace sheetformat {

// Whether the text inside a format's brackets is an elapsed time's unit:
// "h", "mm", "sss" (a run of one of h, m and s, in either case).
bool IsElapsedBracket(QStringView Inner);

// Whether a section of a format code holds a text's place "@" outside
// quotes and escapes.
bool HasTextPlace(QStringView Section);

// The pattern a spreadsheet's number format (its format code, as a
// workbook stores it) shows numbers in, for NumberText. Empty for the
// general format and for every format that NumberText could not print as
// the spreadsheet does (dates and times of day, conditions such as
// "[>100]", a text placeholder "@" in a number's section, other calendars
// and number systems, formats longer than the spreadsheet makes, 255
// characters): such numbers print plain.
QString ShownPattern(const QString& Format);

// The pattern of a spreadsheet's yes/no cells: TRUE and FALSE in the
// user's language, as a spreadsheet of that language shows them.
QString YesNoPattern();

// Value (a number cell, or a yes/no under YesNoPattern) as Pattern (from
// ShownPattern) shows it, with the decimal sign and group separator of
// Locale; null for any other value, for a number that is not finite and for
// an empty pattern. A number is shown with at most 15 significant digits,
// as the spreadsheet keeps them. A negative number keeps its minus where
// its section differs from the positive one only by a colour, which a
// label does not show. An empty (not null) text where the section shows
// nothing for the number (a blank zero section, "#" of a number that
// rounds to 0). An elapsed unit alone ("[h]") shows a negative number with
// its minus; any other time of a negative number fills the cell with "#".
QString NumberText(const QVariant& Value, const QString& Pattern, const QLocale& Locale = QLocale());

// The number Pattern shows of Value, as the filter compares it, with the
// number's own sign: rounded to the decimals its section shows (0.00
// "EUR" of 2.675: 2.68), a percentage at those decimals plus two ("0.0%"
// of 0.0000123: 0), a number scaled by thousands as the digits shown, a
// fraction as the value it shows (" 1/8": 0.125), an exponent's mantissa
// at its decimals, an elapsed time as the seconds it shows ("[h]:mm" of
// 1.5 days and 40 seconds: 129600). Nothing where the format shows the
// number as it is (the general format) or as no number (a text, a time of
// the day, "########"), and for what NumberText shows plain.
std::optional<TExactNumber> ShownValue(const QVariant& Value, const QString& Pattern);

// Whether Pattern fills the cell of Value with "#", as the spreadsheet does
// for a negative time: the label shows no number.
bool ShowsHashes(const QVariant& Value, const QString& Pattern);

// The unit of the elapsed time Pattern shows positive numbers in: 'h' for
// "[h]:mm:ss" and "[h]", 'm' for "[mm]:ss", 's' for "[ss]"; null for any
// other pattern.
QChar ElapsedUnit(const QString& Pattern);

// The same for the section of Pattern that shows Value: the unit whose
// number its label begins with ("[h]:mm;\"-\"0.00" shows a negative number
// as a number, not as a time); null where that section shows no elapsed
// time.
QChar ElapsedUnitOf(const QVariant& Value, const QString& Pattern);

// How many patterns NumberText compiled on this thread so far: each is
// compiled once while the thousands a record set may name are kept.
qint64 CompiledPatterns();

} // namespace sheetformat
