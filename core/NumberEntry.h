#pragma once

#include <QChar>
#include <QString>

// Reading and writing the numbers of the program's number fields.

// A decimal integer: leading blanks, an optional sign, at least one digit,
// nothing after. On failure ErrorPos is the 1-based position of the first
// character that does not fit (also for a number too large for an int);
// 0 on success.
bool TextToInt(const QString& Text, int& Value, int& ErrorPos);

// A floating-point number: leading blanks, an optional sign, digits with
// at most one DecimalSep (at least one digit), an optional exponent "E" or
// "e" with sign and digits, trailing blanks. ErrorPos as for TextToInt;
// a finite result only.
bool TextToFloat(const QString& Text, QChar DecimalSep, double& Value, int& ErrorPos);

// The shortest general form (up to 15 significant digits) with the default
// locale's decimal separator.
QString FloatToText(double Value);

// The decimal separator of the default locale.
QChar LocaleDecimalSeparator();

// No number field groups thousands, so a point and a comma can only be
// meant as the decimal sign: "30.5" typed in German is 30,5, not 305.
// True for both and for the default locale's decimal separator.
bool IsDecimalSign(QChar C);
// TextToFloat with any of those as the decimal sign.
bool TextToFloatEitherSign(const QString& Text, double& Value, int& ErrorPos);
