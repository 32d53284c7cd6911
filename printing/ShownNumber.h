#pragma once

#include "printing/DataSet.h"
#include "printing/ExactNumber.h"

#include <QString>
#include <QVariant>

#include <optional>

// The number a label shows for a cell, as the filter compares it: a user
// who reads "0,3" or "2,68" on the label looks for 0,3 or 2,68, not for the
// double behind it (0.30000000000000004, 2.675).

// The decimals the labels show the numbers of a field with under its
// column format (its Tag, as TColumnFormats::ApplyTo gives it: the user's
// choice, else the field's default, two for money); -1 where they show the
// number as it is (the standard format).
int ShownDecimals(const TDataField& Field);

// The number of a cell as the labels show it: a double at 15 significant
// digits, rounded (halves away from zero) to Decimals (>= 0) or else as the
// cell's spreadsheet format shows it (SheetPattern,
// sheetformat::ShownValue: at its decimals, a percentage at those plus two,
// a fraction as the value it shows, an elapsed time as the seconds it
// shows); a text that the labels read as a number (in the user's form,
// "1.234,56" in German, or in the C form) as that number. Nothing for a
// value that is no number: "**********", "n/a", a date, a cell that shows
// "########".
std::optional<TExactNumber> ShownNumber(const QVariant& Value, int Decimals,
                                        const QString& SheetPattern = QString());

// N rounded to Decimals decimals, halves away from zero.
TExactNumber RoundedNumber(const TExactNumber& N, int Decimals);

// The key of NumberKeyOf for the number ShownNumber gives, as the filter's
// in-memory copy of a file source holds it; nothing where ShownNumber gives
// none. A number the labels show as it is (a whole number, a double of up
// to 15 significant digits within the decimals shown, no sheet pattern) is
// keyed as it is, without the text it would be turned into and back.
std::optional<QString> ShownNumberKey(const QVariant& Value, int Decimals,
                                      const QString& SheetPattern = QString());
