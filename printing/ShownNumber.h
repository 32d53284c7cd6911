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

// In a column of elapsed times (TDataField::ElapsedUnit) each cell is
// compared by the number its own label shows in the first unit of its own
// format: "36" under "[h]", "36:20" under "[mm]:ss" and "2,25" under "0.00"
// are 36, 36 1/3 and 2,25 of their units, and a value typed as a label shows
// it ("36", "36:20", "2,25") meets each at its unit. The filter counts
// them in ElapsedTicks to a unit, whole for every time shown to the second.
constexpr int ElapsedTicks = 3600;
// The ticks of one second where a cell's first unit is Unit ('h', 'm' or
// 's').
int ElapsedTicksPerSecond(QChar Unit);

// The key of NumberKeyOf for the ticks of a cell of such a column (its
// spreadsheet format SheetPattern, the field's or its own); nothing where
// ShownNumber gives no number.
std::optional<QString> ShownElapsedKey(const QVariant& Value, const QString& SheetPattern);
